/*
 * Keeps a value and a handle size, both from 0 to 1, and shows them by placing the handle's
 * anchors along the track. Pointer events turn a screen point into a value through ValueAt and
 * pass it to SetValue, which moves the handle and notifies listeners if the value changed. The
 * pointer that pressed the bar owns it until its release.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Unit(float v) {
    // Zero for NaN also keeps the comparison in Set sound, since a NaN never equals itself and
    // would count as a change each time.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
} // namespace

int Scrollbar::Axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Scrollbar::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

const RectTransform* Scrollbar::Track() const {
    if (const RectTransform* h = handleRect.Get())
        if (const RectTransform* parent = h->ParentRect())
            return parent;
    return GetGameObject().GetComponent<RectTransform>();
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    v = Unit(v);
    const bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(value);
}

void Scrollbar::SetSize(float s) {
    size = Unit(s);
    UpdateVisuals();
}

float Scrollbar::ValueAt(glm::vec2 screenPoint) const {
    const RectTransform* track = Track();
    if (track == nullptr)
        return value;
    const UiRect r = track->Rect();
    const int a = Axis();
    const float room = r.size[a] * (1.0f - size);
    if (room <= 0.0f)
        return value;
    const float along = track->ScreenPointToLocal(screenPoint)[a] - r.position[a];
    // The grab point is taken off to find the handle's low edge, which is then divided by the free
    // room: on a track of 200 with size 0.25, gripped in the middle, a point at 100 gives (100 -
    // 25) / 150 = 0.5.
    float t = Unit((along - grabOffset_ * r.size[a] * size) / room);
    return Reversed() ? 1.0f - t : t;
}

void Scrollbar::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable() || dragPointer_)
        return;
    dragPointer_ = event.pointerId;
    // Taken by the handle: keep the grab point; beside it: the handle's middle comes to the finger.
    grabOffset_ = 0.5f;
    if (const RectTransform* handle = handleRect.Get();
        handle != nullptr && handle->ContainsScreenPoint(event.position)) {
        const UiRect h = handle->Rect();
        const int a = Axis();
        if (h.size[a] > 0.0f)
            grabOffset_ = Unit((handle->ScreenPointToLocal(event.position)[a] - h.position[a]) / h.size[a]);
        return;
    }
    SetValue(ValueAt(event.position));
}

void Scrollbar::OnPointerUp(PointerEventData& event) {
    Selectable::OnPointerUp(event);
    // Done without asking IsInteractable, so a bar disabled in mid-drag still lets go of its
    // pointer.
    if (dragPointer_ == event.pointerId)
        dragPointer_.reset();
}

void Scrollbar::OnDrag(PointerEventData& event) {
    if (dragPointer_ == event.pointerId && IsInteractable())
        SetValue(ValueAt(event.position));
}

void Scrollbar::LateUpdate() {
    // The fields may have been written directly, past the setters; they are brought into range
    // here without an event.
    value = Unit(value);
    size = Unit(size);
    UpdateVisuals();
    Selectable::LateUpdate();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (handle == nullptr)
        return;
    const int a = Axis();
    const float start = (Reversed() ? 1.0f - value : value) * (1.0f - size);
    glm::vec2 lo{0.0f}, hi{1.0f};
    lo[a] = start;
    hi[a] = start + size;
    // Only the anchors are set, so the handle's own sizeDelta still adds to its length.
    handle->anchorMin = lo;
    handle->anchorMax = hi;
}

void Scrollbar::DeclareFields(FieldVisitor& v) {
    Selectable::DeclareFields(v);
    v.Field("handleRect", handleRect);
    v.Field("direction", direction);
    v.Field("value", value);
    v.Field("size", size);
}

QUARRION_REGISTER_COMPONENT(Scrollbar)

} // namespace engine
