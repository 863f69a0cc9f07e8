#pragma once
// A scroll view: `content` (a child of `viewport`, usually grown by a ContentSizeFitter) moves
// inside the viewport (this object's own rectangle unless set), by dragging and by the mouse wheel,
// horizontally and/or vertically. Clamped keeps the content covering the viewport (content smaller
// than the viewport stays at its top-left); Unrestricted lets it go anywhere. Released drags glide
// on with inertia. The viewport clips its content (a RectMask2D is added when missing).
// normalizedPosition: (0, 0) bottom-left, (1, 1) top-right of the scrollable range; vertical lists
// start at 1 (the top). Scrollbars (optional) follow and drive the position.

#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"

#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Elastic behaves as Clamped here (no overshoot).
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    // Optional: kept showing the position and the visible share, and scrolling the content when dragged.
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second
    float scrollSensitivity = 40.0f; // canvas units per wheel step
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    glm::vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }

    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "ScrollRect"; }

protected:
    void LateUpdate() override;

private:
    RectTransform* Viewport() const;
    // How far the content must move to be back in range (zero when it is).
    glm::vec2 ClampOffset() const;
    void MoveContent(glm::vec2 delta);
    void Clamp();
    void EnsureMask();
    void SyncScrollbars();

    std::optional<PointerId> dragPointer_;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 lastContentPosition_{0.0f};
    glm::vec2 velocity_{0.0f};
    glm::vec2 reported_{-1.0f};
    Handle<RectTransform> masked_;
};

} // namespace engine
