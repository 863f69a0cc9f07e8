#pragma once
// A value between minValue and maxValue (whole numbers only, if asked), set by pressing or dragging
// along the slider: the value follows the pointer from the first touch, with no drag threshold.
// Every pointer is its own: two fingers move two sliders at once. The fill rectangle is stretched
// from the start to the value (its anchors), the handle placed at the value; both move inside their
// parent (the "fill area" and "handle slide area"), which is also where the pointer is measured.

#include "engine/core/Handle.h"
#include "engine/input/Pointer.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <optional>

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    UiEvent<float> onValueChanged;

    float Value() const { return value; }
    // Clamped (and rounded for whole numbers); onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    bool DragStartsAtOnce() const override { return true; }

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "Slider"; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    float Clean(float v) const;
    void FollowPointer(glm::vec2 screenPoint);
    void UpdateVisuals();
    const RectTransform* TrackRect() const;
    int Axis() const;
    bool Reversed() const;

    std::optional<PointerId> dragPointer_;
};

} // namespace engine
