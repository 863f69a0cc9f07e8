/*
 * Scrolls by changing the content's anchoredPosition while the viewport stays put. Drags, the
 * wheel and the glide move it, and Clamp then pulls it back into range and stops the velocity on
 * the axes it corrected. LateUpdate is the regular step: it measures speed during a drag or glides
 * after it, clamps, exchanges positions with the scrollbars and reports a changed position last.
 * One pointer at a time owns the drag, held in dragPointer_ from begin to end.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get())
        return v;
    return GetGameObject().GetComponent<RectTransform>();
}

void ScrollRect::EnsureMask() {
    RectTransform* v = Viewport();
    // Remembering the last viewport handled keeps repeated calls cheap and still lets a replaced
    // viewport get its mask.
    if (v == nullptr || masked_ == v->GetHandleAs<RectTransform>())
        return;
    masked_ = v->GetHandleAs<RectTransform>();
    if (v->GetGameObject().GetComponent<RectMask2D>() == nullptr)
        v->GetGameObject().AddComponent<RectMask2D>();
}

glm::vec2 ScrollRect::ClampOffset() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr || movementType == MovementType::Unrestricted)
        return glm::vec2(0.0f);
    // The content's rectangle lies in the viewport's own space (the content is its child).
    const UiRect view = v->Compute().rect;
    const UiRect rect = c->Compute().rect;
    glm::vec2 offset{0.0f};
    for (int a = 0; a < 2; ++a) {
        const bool enabled = a == 0 ? horizontal : vertical;
        if (!enabled)
            continue;
        const float vMin = view.Min()[a], vMax = view.Max()[a];
        const float cMin = rect.Min()[a], cMax = rect.Max()[a];
        if (cMax - cMin <= vMax - vMin) {
            // Smaller than the viewport: pinned to the left (x) or the top (y).
            offset[a] = a == 0 ? vMin - cMin : vMax - cMax;
        } else if (cMin > vMin) {
            // Gap at the low edge: a view from 0 to 100 and content from 20 to 320 give -20.
            offset[a] = vMin - cMin;
        } else if (cMax < vMax) {
            offset[a] = vMax - cMax;
        }
    }
    return offset;
}

void ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    if (!horizontal)
        delta.x = 0.0f;
    if (!vertical)
        delta.y = 0.0f;
    c->anchoredPosition += delta;
}

void ScrollRect::Clamp() {
    if (RectTransform* c = content.Get()) {
        const glm::vec2 offset = ClampOffset();
        if (offset != glm::vec2(0.0f)) {
            c->anchoredPosition += offset;
            // Speed is dropped only on the axis that was corrected, so a diagonal glide goes on
            // along the other.
            for (int a = 0; a < 2; ++a)
                if (offset[a] != 0.0f)
                    velocity_[a] = 0.0f;
        }
    }
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr)
        return glm::vec2(0.0f);
    const UiRect view = v->Compute().rect;
    const UiRect rect = c->Compute().rect;
    glm::vec2 out{0.0f};
    for (int a = 0; a < 2; ++a) {
        const float range = rect.size[a] - view.size[a];
        if (range <= 0.0f) {
            // Nothing to scroll: report the left and top ends, where ClampOffset pins small
            // content.
            out[a] = a == 0 ? 0.0f : 1.0f;
            continue;
        }
        // With a view 100 wide at 0 and content 300 wide starting at -50, this is 50 / 200 = 0.25.
        out[a] = (view.Min()[a] - rect.Min()[a]) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    // A NaN would pass through std::clamp into anchoredPosition and stay there, so non-finite
    // positions are refused.
    if (c == nullptr || v == nullptr || !std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    const UiRect view = v->Compute().rect;
    const UiRect rect = c->Compute().rect;
    for (int a = 0; a < 2; ++a) {
        const float range = rect.size[a] - view.size[a];
        if (range <= 0.0f)
            continue;
        // The inverse of NormalizedPosition: 0.25 of a range of 200 puts the content's low edge 50
        // below the view's.
        const float wantedMin = view.Min()[a] - std::clamp(position[a], 0.0f, 1.0f) * range;
        c->anchoredPosition[a] += wantedMin - rect.Min()[a];
    }
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnPointerDown(PointerEventData&) {
    velocity_ = glm::vec2(0.0f); // a touch stops a gliding list
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (dragPointer_ || c == nullptr || v == nullptr)
        return;
    dragPointer_ = event.pointerId;
    // From where the finger went down: the content keeps up with it, threshold included.
    pointerStart_ = v->ScreenPointToLocal(event.pressPosition);
    contentStart_ = c->anchoredPosition;
    lastContentPosition_ = contentStart_;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(PointerEventData& event) {
    RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (dragPointer_ != event.pointerId || c == nullptr || v == nullptr)
        return;
    // The target is worked out from the start of the drag, not added up from steps, so a finger
    // that went 50 units past the end must come back those 50 before the content moves again.
    const glm::vec2 moved = v->ScreenPointToLocal(event.position) - pointerStart_;
    glm::vec2 target = contentStart_ + moved;
    if (!horizontal)
        target.x = c->anchoredPosition.x;
    if (!vertical)
        target.y = c->anchoredPosition.y;
    c->anchoredPosition = target;
    Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
    // The velocity is kept, for LateUpdate to glide on.
    if (dragPointer_ == event.pointerId)
        dragPointer_.reset();
}

void ScrollRect::OnScroll(PointerEventData& event) {
    glm::vec2 delta = event.scrollDelta;
    // A plain wheel also scrolls a horizontal-only view: a scroll of 1 becomes delta.x = 1, which
    // moves the content 40 units left at the default sensitivity.
    if (!vertical && horizontal && delta.x == 0.0f)
        delta.x = delta.y;
    // The wheel turned away from the player shows what is above: the content moves down.
    MoveContent({-delta.x * scrollSensitivity, -delta.y * scrollSensitivity});
    velocity_ = glm::vec2(0.0f);
    Clamp();
}

void ScrollRect::LateUpdate() {
    EnsureMask(); // the viewport may have been set after the scroll view was made
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    const float dt = static_cast<float>(Time::Get().UnscaledDeltaTime());
    if (dragPointer_) {
        if (dt > 0.0f) {
            const glm::vec2 instant = (c->anchoredPosition - lastContentPosition_) / dt;
            // Smoothed so that one uneven frame doesn't decide the release speed: at dt 0.02 the
            // new sample weighs 0.2, and from 0.1 seconds up it replaces the old value.
            velocity_ = velocity_ + (instant - velocity_) * std::min(1.0f, dt * 10.0f);
        }
    } else if (inertia && velocity_ != glm::vec2(0.0f)) {
        MoveContent(velocity_ * dt);
        // Raising the rate to the power dt makes the slowdown independent of frame rate: 0.135 of
        // the speed is left after one second, however many frames it took.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::abs(velocity_.x) < 1.0f && std::abs(velocity_.y) < 1.0f)
            velocity_ = glm::vec2(0.0f);
    } else {
        velocity_ = glm::vec2(0.0f);
    }
    Clamp();
    SyncScrollbars();
    // Taken after clamping and the scrollbars, so the next frame measures only movement made
    // since.
    lastContentPosition_ = c->anchoredPosition;
    const glm::vec2 now = NormalizedPosition();
    if (now != reported_) {
        reported_ = now;
        onValueChanged.Invoke(now);
    }
}

void ScrollRect::SyncScrollbars() {
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr)
        return;
    const glm::vec2 contentSize = c->Compute().rect.size;
    const glm::vec2 viewSize = v->Compute().rect.size;
    Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = bars[a];
        if (bar == nullptr)
            continue;
        // While held, the bar drives the content, and its own value is left alone so the two don't
        // pull against each other.
        if (bar->IsDragging()) {
            glm::vec2 position = NormalizedPosition();
            position[a] = bar->Value();
            SetNormalizedPosition(position);
            continue;
        }
        bar->SetSize(contentSize[a] > 0.0f ? std::min(1.0f, viewSize[a] / contentSize[a]) : 1.0f);
        // Without notify, so that following the content does not fire the bar's own change event.
        bar->SetValueWithoutNotify(NormalizedPosition()[a]);
    }
}

void ScrollRect::DeclareFields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontalScrollbar", horizontalScrollbar);
    v.Field("verticalScrollbar", verticalScrollbar);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("movementType", movementType);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
}

QUARRION_REGISTER_COMPONENT(ScrollRect)

} // namespace engine
