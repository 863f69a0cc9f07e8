#pragma once
// Builds PlayerUI's three full-screen menus and the exit confirmation under the HUD canvas, each a
// veil over the arena with a dialog frame of the interface art in the middle:
//
//   PauseMenu     Title, RoomNameText, ResumeButton, SettingsButton, ShopButton, QuitButton
//   RespawnMenu   (RespawnViewUI) RoomNameText, RespawnText, EnemyNameText, WeaponNameText, the
//                 timer, the team scores, the weapon parameter rows, RespawnButton, SettingsButton,
//                 ShopButton, QuitButton, and the two model areas
//   EndMenu       TittleText, GameResultText, RewardText with the reward panel (RewardBuilder),
//                 PlayerInfoArea, PlayButton, WatchVideoButton, ShopButton, QuitButton
//   ExitDialog    (ExitMatchDialog) "Leave the match?", ExitMatchButton, CancelButton
//
// The menus start hidden; PlayerUI binds its menu records to these objects by name.

namespace engine {
class Transform;
}

namespace game {

class PlayerUI;

class RoomMenusBuilder {
public:
    static void Build(PlayerUI& ui, engine::Transform& canvas);
};

} // namespace game
