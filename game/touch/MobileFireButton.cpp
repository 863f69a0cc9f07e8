/*
 * Turns a held finger into repeated attacks and lends the same finger to the look area, so one
 * thumb can fire and aim. A press records the pointer id, fires once and sets m_firing, which
 * Update then reads to fire again. Drags and the lift count only for the recorded pointer. Lifting
 * or disabling ends the hold and lets the look area's finger go.
 */
#include "game/touch/MobileFireButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/touch/TouchField.h"
#include "game/touch/TouchTarget.h"

namespace game::MobileTouch {

QUARRION_REGISTER_COMPONENT(MobileFireButton)

namespace {

constexpr glm::vec2 kSize{200.0f, 200.0f};
constexpr glm::vec2 kPosition{-240.0f, 300.0f}; // from the parent's lower right corner

} // namespace

MobileFireButton& MobileFireButton::Build(engine::Transform& parent) {
    engine::UiImage& image = TouchTarget::MakeArea(
        parent, "FireButton", engine::UiPlacement::At({1.0f, 0.0f}, kPosition, kSize), "Sprites/UI/Fire");
    auto& button = image.GetGameObject().AddComponent<MobileFireButton>();
    // Only direct children that exist now are searched, and the first match wins, so build the
    // look area before this button. With no match the handle stays empty and the button fires
    // without turning the view.
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (auto* field = parent.GetChild(i)->GetGameObject().GetComponent<TouchField>()) {
            button.touchField = field->GetHandleAs<TouchField>();
            break;
        }
    return button;
}

TouchField* MobileFireButton::Field() {
    return touchField.Get();
}

void MobileFireButton::OnPointerDown(engine::PointerEventData& event) {
    // A second finger is refused until the first lifts, so m_pointer keeps naming the finger that
    // began the hold.
    if (m_IsPressed)
        return;
    m_IsPressed = true;
    m_firing = true;
    m_pointer = event.pointerId;
    TouchTarget::ResetIdleTimer();
    if (TouchField* field = Field())
        field->Press(event.pointerId);
    Fire(); // the first shot leaves with the press, not a frame later
}

void MobileFireButton::OnDrag(engine::PointerEventData& event) {
    if (!m_IsPressed || event.pointerId != m_pointer)
        return;
    if (TouchField* field = Field())
        field->Move(event.pointerId, event.delta);
}

void MobileFireButton::OnPointerUp(engine::PointerEventData& event) {
    if (!m_IsPressed || event.pointerId != m_pointer)
        return;
    m_IsPressed = false;
    m_firing = false;
    if (TouchField* field = Field())
        field->Release(event.pointerId);
}

void MobileFireButton::Update() {
    if (m_firing)
        Fire();
}

void MobileFireButton::Fire() {
    PlayerCharacterEntity* character = TouchTarget::Character();
    if (character == nullptr) {
        // Only the firing stops: m_IsPressed stays true, so the finger can still turn the view,
        // but a new press is needed to fire again.
        m_firing = false;
        return;
    }
    character->OnClickAttack();
}

void MobileFireButton::OnDisable() {
    // No event arrives here, so the stored id is used. Without this release the look area would go
    // on tracking the finger and refuse new ones.
    if (m_IsPressed)
        if (TouchField* field = Field())
            field->Release(m_pointer);
    m_IsPressed = false;
    m_firing = false;
}

void MobileFireButton::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("touchField", touchField);
}

} // namespace game::MobileTouch
