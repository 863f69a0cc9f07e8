/*
 * Turns a finger's drag into a movement vector of length at most one and writes it to the player
 * character's MovementInput. A press claims one pointer and moves the base under it; drags of that
 * pointer steer, and its release, or disabling the component, puts the parts back and writes zero.
 * Build creates the parts and links them before its Awake call, which records the rest positions
 * that ResetStick restores.
 */
#include "game/touch/JoystickTouch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/touch/TouchTarget.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace game::MobileTouch {

QUARRION_REGISTER_COMPONENT(JoystickTouch)

namespace {

constexpr glm::vec2 kBaseSize{192.0f, 192.0f};
constexpr glm::vec2 kKnobSize{96.0f, 96.0f};
// Where the base rests: toward the lower left of the stick's area.
constexpr glm::vec2 kRestPosition{-120.0f, -60.0f};

} // namespace

JoystickTouch& JoystickTouch::Build(engine::Transform& parent) {
    engine::UiImage& area =
        TouchTarget::MakeArea(parent, "Joystick", {{0.0f, 0.0f}, {0.4f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    engine::UiImage& base = TouchTarget::MakeArea(area.GetTransform(), "Background",
                                                  engine::UiPlacement::Center(kBaseSize, kRestPosition),
                                                  "Sprites/UI/JoystickBase");
    // The stick component sits on the area, so the images drawn over it are kept out of hit
    // testing.
    base.raycastTarget = false;
    engine::UiImage& knob = TouchTarget::MakeArea(
        base.GetTransform(), "Stick", engine::UiPlacement::Center(kKnobSize), "Sprites/UI/JoystickKnob");
    knob.raycastTarget = false;
    // Added last, so it wakes with its parts in place.
    auto& stick = area.GetGameObject().AddComponent<JoystickTouch>();
    stick.background =
        base.GetGameObject().GetComponent<engine::RectTransform>()->GetHandleAs<engine::RectTransform>();
    stick.stickUI =
        knob.GetGameObject().GetComponent<engine::RectTransform>()->GetHandleAs<engine::RectTransform>();
    // The handles are set only after AddComponent, so Awake is called here to find the base and
    // record its rest position.
    stick.Awake();
    return stick;
}

void JoystickTouch::Awake() {
    if (const engine::RectTransform* base = background.Get())
        _defaultStickPosition = base->anchoredPosition;
    if (const auto* own = GetGameObject().GetComponent<engine::RectTransform>())
        _startPos = own->anchoredPosition;
}

// Converts to the area's own space, in which the base is placed and drags are measured; gives zero
// without a RectTransform.
glm::vec2 JoystickTouch::Local(glm::vec2 screen) const {
    const auto* own = GetGameObject().GetComponent<engine::RectTransform>();
    return own != nullptr ? own->ScreenPointToLocal(screen) : glm::vec2(0.0f);
}

void JoystickTouch::OnPointerDown(engine::PointerEventData& event) {
    // A second finger is ignored until the first lets go, so two pointers cannot fight over the
    // base.
    if (_held)
        return;
    _held = true;
    _pointer = event.pointerId;
    if (engine::RectTransform* base = background.Get())
        base->anchoredPosition = Local(event.position);
}

void JoystickTouch::OnDrag(engine::PointerEventData& event) {
    if (!_held || event.pointerId != _pointer)
        return;
    engine::RectTransform* base = background.Get();
    if (base == nullptr)
        return;
    TouchTarget::ResetIdleTimer();
    const glm::vec2 offset = Local(event.position) - base->anchoredPosition;
    const float radius = base->sizeDelta.x * 0.5f;
    // A zero radius would divide by zero, and a non-finite offset would reach the character; the
    // previous input stays in force.
    if (radius <= 0.0f || !std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    glm::vec2 input = offset / radius;
    // With a base 192 wide the radius is 96: a drag of 48 gives length 0.5, while 200 is cut to
    // length 1 and the knob stops at the rim.
    if (glm::length(offset) > radius)
        input = glm::normalize(offset);
    _inputVector = input;
    if (engine::RectTransform* knob = stickUI.Get())
        knob->anchoredPosition = input * radius;
    if (PlayerCharacterEntity* character = TouchTarget::Character())
        character->MovementInput() = input;
}

void JoystickTouch::OnPointerUp(engine::PointerEventData& event) {
    if (!_held || event.pointerId != _pointer)
        return;
    ResetStick();
}

// Disabling can cut a drag short before its release arrives, which would leave the character with
// its last input.
void JoystickTouch::OnDisable() {
    ResetStick();
}

void JoystickTouch::ResetStick() {
    _held = false;
    if (auto* own = GetGameObject().GetComponent<engine::RectTransform>())
        own->anchoredPosition = _startPos;
    if (engine::RectTransform* base = background.Get())
        base->anchoredPosition = _defaultStickPosition;
    if (engine::RectTransform* knob = stickUI.Get())
        knob->anchoredPosition = glm::vec2(0.0f);
    _inputVector = glm::vec2(0.0f);
    if (PlayerCharacterEntity* character = TouchTarget::Character())
        character->MovementInput() = glm::vec2(0.0f);
}

void JoystickTouch::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("background", background);
    visitor.Field("stickUI", stickUI);
}

} // namespace game::MobileTouch
