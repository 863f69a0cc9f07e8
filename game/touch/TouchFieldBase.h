#pragma once
// A touch area that follows one finger at a time: the first finger that presses it is tracked
// until it lifts; other fingers on it are ignored. Every movement of the tracked finger is kept
// as the last delta (reversed, as the look and turn code wants it) and handed to
// OnTrackedMove. Disabling the area lets the finger go. The fire button hands its own finger
// to the look area through the same calls (Press, Move, Release).

#include "engine/core/Component.h"
#include "engine/input/Pointer.h"
#include "engine/ui/PointerHandlers.h"

#include <glm/vec2.hpp>

namespace game::MobileTouch {

class TouchFieldBase : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
public:
    // The tracked finger's last movement, reversed (window pixels, y down).
    glm::vec2 Delta() const { return _delta; }
    bool IsTouch() const { return _isTouch; }
    engine::PointerId TouchId() const { return _touchId; }

    // A finger pressed (tracked when none is); moved by `movement` pixels; lifted.
    void Press(engine::PointerId pointer);
    void Move(engine::PointerId pointer, glm::vec2 movement);
    void Release(engine::PointerId pointer);

    void OnPointerDown(engine::PointerEventData& event) override { Press(event.pointerId); }
    void OnDrag(engine::PointerEventData& event) override { Move(event.pointerId, event.delta); }
    void OnPointerUp(engine::PointerEventData& event) override { Release(event.pointerId); }
    bool DragStartsAtOnce() const override { return true; }

protected:
    // The tracked finger moved by `movement` window pixels (not reversed).
    virtual void OnTrackedMove(glm::vec2 movement) = 0;
    void OnDisable() override;

    glm::vec2 _delta{0.0f};
    bool _isTouch = false;
    engine::PointerId _touchId = 0;
};

} // namespace game::MobileTouch
