#pragma once
// Builds the lobby ("LobbyScene"): the timer service woken first, then the economy's managers,
// the interface root with the main menu (nick, level and currency bars, the lobby's buttons), the
// reward box, the lucky box and offers buttons, the map and mode menu, the profile and settings
// menus, the rewards, quests, achievements and lucky box views, the reward box and level-up
// dialogs, the exit dialog, the connection-failed view and the loading view, the dialog system, and
// the lobby's controller wired to all of them. Behind the menus the camera circles over an arena.

#include <string_view>

namespace engine {
class Scene;
}

namespace game {

class LobbySceneBuilder {
public:
    static constexpr std::string_view kMainMenu = "Prefabs/UI/Lobby/MainMenu";
    static constexpr std::string_view kMapMenu = "Prefabs/UI/Lobby/MapMenu";
    static constexpr std::string_view kProfileMenu = "Prefabs/UI/Lobby/ProfileMenu";
    static constexpr std::string_view kSettingsMenu = "Prefabs/UI/Lobby/SettingsMenu";
    static constexpr std::string_view kExitGameDialog = "Prefabs/UI/Lobby/ExitGameDialog";
    static constexpr std::string_view kConnectionFailedView = "Prefabs/UI/Lobby/ConnectionFailedView";
    static constexpr std::string_view kLoadingView = "Prefabs/UI/Lobby/LoadingView";
    static constexpr std::string_view kBackdropArena = "Quarry";

    static void Build(engine::Scene& scene);
};

} // namespace game
