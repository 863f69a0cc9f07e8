#include "game/characters/LocalPlayerInput.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/session/MatchHud.h"
#include "game/session/RoomSceneManager.h"

#include <array>
#include <glm/geometric.hpp>

namespace game {

void LocalPlayerInput::Update() {
    auto* character = GetGameObject().GetComponent<PlayerCharacterEntity>();
    if (character == nullptr)
        return;
    using engine::Input;
    using engine::Key;
    m_hadInput = false;
    if (MatchHud* hud = MatchHud::Current(); hud != nullptr && hud->IsPanelOpen()) {
        character->MovementInput() = glm::vec2(0.0f);
        m_joystickPointer.reset();
        m_lookPointer.reset();
        return;
    }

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
    character->MovementInput() = move;
    character->RotationInput() += look;
    m_hadInput = move != glm::vec2(0.0f) || look != glm::vec2(0.0f);
    if (m_hadInput)
        if (RoomSceneManager* room = RoomSceneManager::Existing())
            room->ResetAfkTimer();

    // The actions reset the idle clock themselves.
    bool acted = false;
    auto act = [&acted](bool pressed) {
        acted = acted || pressed;
        return pressed;
    };
    if (act(Input::GetKeyDown(Key::Space)))
        character->OnClickJump();
    if (act(Input::GetMouseButtonDown(engine::MouseButton::Right)))
        character->OnClickAim();
    if (act(Input::GetKeyDown(Key::R)))
        character->OnClickReload();
    if (act(Input::GetKeyDown(Key::G)))
        character->OnClickThrowGrenade();
    static constexpr std::array<Key, 5> kSlots{Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4,
                                               Key::Digit5};
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot)
        if (act(Input::GetKeyDown(kSlots[slot])))
            character->CallSelectWeapon(static_cast<int>(slot));
    const float wheel = Input::MouseWheel().y;
    if (act(wheel > 0.0f))
        character->SelectNextWeapon();
    else if (act(wheel < 0.0f))
        character->SelectPrevWeapon();
    if (act(Input::GetMouseButton(engine::MouseButton::Left)))
        character->OnClickAttack();
    m_hadInput = m_hadInput || acted;
}

void LocalPlayerInput::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("mouseSensitivity", mouseSensitivity);
    visitor.Field("touchSensitivity", touchSensitivity);
    visitor.Field("invertY", invertY);
}

QUARRION_REGISTER_COMPONENT(LocalPlayerInput);

} // namespace game
