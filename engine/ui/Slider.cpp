/*
 * Turns a pointer position into a value and the value into anchors for the fill and the handle. A
 * press claims the slider for one pointer, and drags from that pointer run through FollowPointer,
 * SetNormalizedValue and Set, where the value is cleaned, stored, shown and then announced.
 * LateUpdate cleans and shows the value again each time, without raising onValueChanged.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Slider::Axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::Clean(float v) const {
    // The limits are sorted because minValue may be the larger one, and std::clamp needs lo <= hi.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so every non-finite input, +infinity included,
    // becomes the lower limit.
    if (!std::isfinite(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = Clean(v);
    const bool changed = v != value;
    value = v;
    UpdateVisuals();
    // Runs last, so a listener that reads the slider finds the new value and anchors already in
    // place.
    if (changed && notify)
        onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below. Swapped limits work: from 10 to 0, a value of 7.5
    // gives -2.5 / -10 = 0.25.
    if (maxValue == minValue)
        return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t))
        return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

// The handle's parent comes first, then the fill's, then the slider's own rectangle, so the
// pointer is measured in the space the handle's anchors refer to.
const RectTransform* Slider::TrackRect() const {
    if (const RectTransform* h = handleRect.Get())
        if (const RectTransform* parent = h->ParentRect())
            return parent;
    if (const RectTransform* f = fillRect.Get())
        if (const RectTransform* parent = f->ParentRect())
            return parent;
    return GetGameObject().GetComponent<RectTransform>();
}

void Slider::FollowPointer(glm::vec2 screenPoint) {
    const RectTransform* track = TrackRect();
    if (track == nullptr)
        return;
    const UiRect r = track->Rect();
    const int a = Axis();
    if (r.size[a] <= 0.0f)
        return;
    const glm::vec2 local = track->ScreenPointToLocal(screenPoint);
    // On a track starting at -100 and 200 long, a pointer at 50 gives 150 / 200 = 0.75, or 0.25
    // when reversed. With limits 0 and 10 and wholeNumbers, 0.75 becomes 7.5 and is rounded to 8.
    float t = std::clamp((local[a] - r.position[a]) / r.size[a], 0.0f, 1.0f);
    if (Reversed())
        t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    // While one pointer holds the slider, a second one counts as a press in the base class but
    // does not move the value.
    if (!IsInteractable() || dragPointer_)
        return;
    dragPointer_ = event.pointerId;
    FollowPointer(event.position);
}

void Slider::OnPointerUp(PointerEventData& event) {
    Selectable::OnPointerUp(event);
    if (dragPointer_ == event.pointerId)
        dragPointer_.reset();
}

void Slider::OnDrag(PointerEventData& event) {
    if (dragPointer_ == event.pointerId && IsInteractable())
        FollowPointer(event.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value = Clean(value);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    // Keeps fields written directly (documents, scripts) in range and on screen.
    value = Clean(value);
    UpdateVisuals();
    Selectable::LateUpdate();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const int a = Axis();
    if (RectTransform* fill = fillRect.Get()) {
        // Across the bar the anchors keep the full 0 to 1 span. Along it, t = 0.25 fills 0 to
        // 0.25, or 0.75 to 1 when reversed, with the handle at 0.25 or 0.75.
        glm::vec2 lo{0.0f}, hi{1.0f};
        if (Reversed())
            lo[a] = 1.0f - t;
        else
            hi[a] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo{0.0f}, hi{1.0f};
        lo[a] = hi[a] = Reversed() ? 1.0f - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::DeclareFields(FieldVisitor& v) {
    Selectable::DeclareFields(v);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("direction", direction);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("value", value);
}

QUARRION_REGISTER_COMPONENT(Slider)

} // namespace engine
