#pragma once
// Turns the local player's keyboard, mouse and touch into the handlers of their character
// (PlayerCharacterEntity), the same handlers touch controls and scripts drive:
//
//   W A S D / arrows   walk           mouse              look
//   left button (held) fire           right button       aim (zoom or scope)
//   R                  reload         G                  throw a grenade
//   1 .. 5             weapon slot    wheel              next / previous weapon
//   Space              jump
//
// Touch: a finger that lands on the left half of the screen is the joystick (its drag from where it
// landed, up to kJoystickRadius pixels, is full speed); one on the right half looks around. Nothing
// is read while a menu is open over the match.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <optional>

namespace game {

class LocalPlayerInput : public engine::Component {
public:
    static constexpr float kJoystickRadius = 120.0f;

    float mouseSensitivity = 0.15f; // degrees per pixel of mouse motion
    float touchSensitivity = 0.25f; // degrees per pixel of finger motion
    bool invertY = false;

    // The player moved, looked or acted in this frame's update.
    bool HadInput() const { return m_hadInput; }

    std::string_view TypeName() const override { return "LocalPlayerInput"; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;

private:
    std::optional<int> m_joystickPointer;
    std::optional<int> m_lookPointer;
    glm::vec2 m_joystickOrigin{0.0f};
    bool m_hadInput = false;
};

} // namespace game
