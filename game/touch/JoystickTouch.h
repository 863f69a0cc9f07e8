#pragma once
// The touch stick over the bottom-left of the screen. The base jumps to where a finger presses
// inside the stick's area; dragging moves the knob up to the base's half width from its centre,
// and the local character walks by the knob's offset (full speed at the rim, y up is forward).
// Lifting the finger, or the stick being disabled, puts everything back and stops the character
// at once. One finger at a time.
//
//   MobileTouch::JoystickTouch::Build(touchControls);

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/Pointer.h"
#include "engine/ui/PointerHandlers.h"

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace game::MobileTouch {

class JoystickTouch : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    // The base (anchored at the middle of the stick's area) and the knob (anchored at the
    // middle of the base).
    engine::Handle<engine::RectTransform> background;
    engine::Handle<engine::RectTransform> stickUI;

    // Object "Joystick" over the left 40 % of the parent, the lower 60 %, with "Background" and
    // "Background/Stick".
    static JoystickTouch& Build(engine::Transform& parent);

    // -1 to 1 on each axis, at most length 1; y up.
    glm::vec2 InputVector() const { return _inputVector; }
    bool IsHeld() const { return _held; }

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    bool DragStartsAtOnce() const override { return true; }

    std::string_view TypeName() const override { return "JoystickTouch"; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // The stick back at rest; the character stopped.
    void ResetStick();
    // A window pixel in the stick area's own space (canvas units from its pivot, y up).
    glm::vec2 Local(glm::vec2 screen) const;

    glm::vec2 _defaultStickPosition{0.0f};
    glm::vec2 _inputVector{0.0f};
    glm::vec2 _startPos{0.0f};
    bool _held = false;
    engine::PointerId _pointer = 0;
};

} // namespace game::MobileTouch
