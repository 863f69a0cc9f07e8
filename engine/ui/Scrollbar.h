#pragma once
// A bar with a handle that shows and sets a position between 0 and 1: `size` is the handle's
// share of the bar (a ScrollRect sets it to how much of its content shows), `value` where it sits.
// Dragging the handle moves it with the finger; pressing the bar beside the handle jumps it
// there. A ScrollRect with a scrollbar keeps the two in step both ways.

#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <optional>

namespace engine {

class Scrollbar : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Handle<RectTransform> handleRect;
    Direction direction = Direction::BottomToTop;
    float value = 0.0f;
    float size = 0.2f;
    UiEvent<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float s);
    // A pointer is moving the handle now.
    bool IsDragging() const { return dragPointer_.has_value(); }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    bool DragStartsAtOnce() const override { return true; }

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "Scrollbar"; }

protected:
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    // The handle's start along the bar (0..1 of the free room) for a pointer, keeping the grab point.
    float ValueAt(glm::vec2 screenPoint) const;
    const RectTransform* Track() const;
    int Axis() const;
    bool Reversed() const;

    std::optional<PointerId> dragPointer_;
    float grabOffset_ = 0.0f; // where along the handle it was taken (0..1 of the handle)
};

} // namespace engine
