#include "game/characters/LocalPlayerInput.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterLocomotion.h"

#include <glm/geometric.hpp>

namespace game {

void LocalPlayerInput::Update() {
    auto* locomotion = GetGameObject().GetComponent<CharacterLocomotion>();
    if (locomotion == nullptr)
        return;
    using engine::Input;
    using engine::Key;

    glm::vec2 move{0.0f};
    if (Input::GetKey(Key::W) || Input::GetKey(Key::UpArrow))
        move.y += 1.0f;
    if (Input::GetKey(Key::S) || Input::GetKey(Key::DownArrow))
        move.y -= 1.0f;
    if (Input::GetKey(Key::D) || Input::GetKey(Key::RightArrow))
        move.x += 1.0f;
    if (Input::GetKey(Key::A) || Input::GetKey(Key::LeftArrow))
        move.x -= 1.0f;

    const glm::vec2 mouse = Input::MouseDelta();
    glm::vec2 look{mouse.y * (invertY ? -1.0f : 1.0f) * -mouseSensitivity, mouse.x * mouseSensitivity};

    // Touch: the first finger on the left half steers, the first on the right half looks.
    const float halfWidth = static_cast<float>(Input::State().WindowSize().x) * 0.5f;
    bool joystickSeen = false;
    bool lookSeen = false;
    for (const engine::Pointer& touch : Input::Touches()) {
        if (touch.IsMouse())
            continue;
        if (touch.phase == engine::PointerPhase::Down) {
            if (touch.position.x < halfWidth && !m_joystickPointer) {
                m_joystickPointer = touch.id;
                m_joystickOrigin = touch.position;
            } else if (touch.position.x >= halfWidth && !m_lookPointer) {
                m_lookPointer = touch.id;
            }
        }
        const bool lifted = touch.phase == engine::PointerPhase::Up;
        if (m_joystickPointer == touch.id) {
            joystickSeen = !lifted;
            if (!lifted) {
                glm::vec2 drag = (touch.position - m_joystickOrigin) / kJoystickRadius;
                if (glm::length(drag) > 1.0f)
                    drag = glm::normalize(drag);
                move += glm::vec2(drag.x, -drag.y); // screen y grows downwards
            }
        } else if (m_lookPointer == touch.id) {
            lookSeen = !lifted;
            look += glm::vec2(-touch.delta.y, touch.delta.x) * touchSensitivity;
        }
    }
    if (!joystickSeen)
        m_joystickPointer.reset();
    if (!lookSeen)
        m_lookPointer.reset();

    if (glm::length(move) > 1.0f)
        move = glm::normalize(move);
    locomotion->movementInput = move;
    locomotion->rotationInput += look;
    const bool jump = Input::GetKeyDown(Key::Space);
    if (jump)
        locomotion->OnClickJump();
    m_hadInput = jump || move != glm::vec2(0.0f) || look != glm::vec2(0.0f);
}

void LocalPlayerInput::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("mouseSensitivity", mouseSensitivity);
    visitor.Field("touchSensitivity", touchSensitivity);
    visitor.Field("invertY", invertY);
}

QUARRION_REGISTER_COMPONENT(LocalPlayerInput);

} // namespace game
