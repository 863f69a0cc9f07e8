#pragma once
// The touch fire button: while a finger holds it the local character fires every frame
// (OnClickAttack: the weapon's own rate decides when a shot leaves), and the same finger turns
// the view as it moves, through the look area it hands the finger to. Lifting the finger, or
// the button being disabled, stops both.
//
//   auto& look = MobileTouch::TouchField::Build(touchControls);
//   MobileTouch::MobileFireButton::Build(touchControls);   // finds the look area beside it

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/Pointer.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Transform;
}

namespace game::MobileTouch {

class TouchField;

class MobileFireButton : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IDragHandler,
                         public engine::IPointerUpHandler {
public:
    // The look area the finger turns (found among the button's siblings when empty).
    engine::Handle<TouchField> touchField;

    // A round fire button on the right of the parent, above the middle of its lower half:
    // object "FireButton". Takes the look area among `parent`'s children, if one is there.
    static MobileFireButton& Build(engine::Transform& parent);

    bool IsPressed() const { return m_IsPressed; }
    // Firing now (pressed, and stopped once there was no character to fire).
    bool IsFiring() const { return m_firing; }

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    bool DragStartsAtOnce() const override { return true; }

    std::string_view TypeName() const override { return "MobileFireButton"; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    TouchField* Field();
    void Fire();

    bool m_IsPressed = false;
    bool m_firing = false;
    engine::PointerId m_pointer = 0;
};

} // namespace game::MobileTouch
