#pragma once
// Builds PlayerUI's play view under the HUD canvas and fills the interface's fields with it:
//
//   GameView                       the play view (GameViewUI)
//     DamageView                   the red flash, the damage numbers and arrows (behind the rest)
//     Scope                        the sniper scope (hidden): ScopeSprite between two black sides
//     UiGroup                      hidden while scoped: MiniMap, Vitals (health, armour), Timer,
//                                  Score, KillFeed, PrivateMessages, Messages, the chat and pause
//                                  buttons, the grenade counter, ChatView (the chat entry)
//     ScopeEnabledGroup            hidden while scoped: the crosshair and TargetDistance
//     WeaponBar                    the weapon slots (WeaponBarUI)
//     MobileInput                  the touch controls: the stick, the look area, fire, and the
//                                  jump, aim, reload and grenade buttons
//
// Laid out on the 1920 x 1080 reference canvas, matched half width half height, so it reads on a
// 16:9 monitor and on a 20:9 phone alike.

namespace engine {
class Transform;
}

namespace game {

class PlayerUI;

class GameViewBuilder {
public:
    static void Build(PlayerUI& ui, engine::Transform& canvas);
};

} // namespace game
