#pragma once
// The local player's keyboard, mouse and gamepad driving their character's actions
// (PlayerCharacterEntity), the same actions the touch controls (game/touch) and the HUD's
// buttons call:
//
//   action           keyboard and mouse           gamepad
//   walk             W A S D / arrows             left stick
//   look             mouse                        right stick
//   fire (held)      left button                  right trigger
//   aim              right button                 left trigger
//   jump             Space                        South
//   reload           R                            West
//   grenade          G                            North
//   weapon           1 .. 5, wheel                right / left shoulder: next / previous
//   scoreboard       Tab (held)                   Back (held)
//   chat             T, or Return when closed     -
//   pause            Escape (read by the HUD)     Start
//
// The sensitivity setting scales mouse and pad looking (LookInput), invert X and Y flip them.
// Hits taken shake the pad when vibration is on. Nothing but the pause and the scoreboard is
// read while a menu or the chat is open over the match. The HUD hands in what it offers beyond
// the match's interface through SetHudHooks.

#include "engine/core/Component.h"

#include <functional>
#include <glm/vec2.hpp>

namespace game {

class PlayerCharacterEntity;

class LocalPlayerInput : public engine::Component {
public:
    // What the HUD does for keys the match's interface has no call for. Missing ones do nothing.
    struct HudHooks {
        std::function<void(bool)> showScoreboard; // every frame: whether the scoreboard key is held
        std::function<void()> openChat;           // the chat key, while the chat is closed
    };
    static void SetHudHooks(HudHooks hooks);
    static const HudHooks& Hooks();

    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerPressed = 0.5f;

    float mouseSensitivity = 0.15f; // degrees per pixel of mouse motion at the default sensitivity
    float padLookSpeed = 180.0f;    // degrees per second at full tilt of the right stick

    // Degrees the view turns for a pixel of mouse motion with the current settings.
    float MouseDegreesPerPixel() const;
    // The player moved, looked or acted in this frame's update.
    bool HadInput() const { return m_hadInput; }

    std::string_view TypeName() const override { return "LocalPlayerInput"; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

    // A stick's tilt past the dead zone, rescaled to start from 0 there (length at most 1).
    static glm::vec2 DeadZoned(glm::vec2 stick);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void Actions(PlayerCharacterEntity& character);
    void FeelHits(const PlayerCharacterEntity& character);

    bool m_hadInput = false;
    bool m_keysMoving = false; // the keyboard or pad moved the character last frame
    bool m_chatOpenLastFrame = false;
    bool m_aimTriggerHeld = false;
    int m_lastHealth = -1;
    int m_lastArmor = -1;
};

} // namespace game
