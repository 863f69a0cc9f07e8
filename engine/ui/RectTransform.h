#pragma once
// Where an interface object sits inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (a fraction of its own rectangle), sizeDelta and anchoredPosition, in canvas units.
// It lives next to the object's Transform, which stays the hierarchy (parent and children).
//
// Canvas space: the root canvas's rectangle runs from (0, 0) at the bottom-left corner of the
// screen to the canvas size at the top-right, y up. anchorMin (0, 1) is the parent's top-left.
//   rect min = parent min + parent size * anchorMin + offsetMin
//   rect max = parent min + parent size * anchorMax + offsetMax
//   offsetMin = anchoredPosition - sizeDelta * pivot, offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
// The Transform's local scale (x, y) and its rotation about z (counter-clockwise, degrees as the
// Transform keeps them) scale and turn the rectangle and everything under it about the pivot; its
// position is not used by the interface. ScreenRect and CanvasRect of a turned rectangle are its
// bounding boxes; pointers hit the turned rectangle itself.
// Screen space: window pixels, origin top-left, y down, as pointer positions are.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>
#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class Canvas;

// Local coordinates of an object to canvas coordinates: canvas = offset + linear * local
// (scale and rotation of the object and its ancestors).
struct UiMapping {
    glm::mat2 linear{1.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 Apply(glm::vec2 p) const { return offset + linear * p; }
    // A mapping scaled to nothing maps every point to its offset: its inverse gives the origin.
    glm::vec2 Inverse(glm::vec2 p) const {
        const float det = glm::determinant(linear);
        if (std::abs(det) < 1e-12f)
            return glm::vec2(0.0f);
        return glm::inverse(linear) * (p - offset);
    }
    // The bounding box of a local rectangle once mapped.
    UiRect Bounds(const UiRect& local) const {
        const glm::vec2 a = Apply(local.Min()), b = Apply(local.Max());
        const glm::vec2 c = Apply({local.Min().x, local.Max().y}), d = Apply({local.Max().x, local.Min().y});
        return UiRect::FromMinMax(glm::min(glm::min(a, b), glm::min(c, d)),
                                  glm::max(glm::max(a, b), glm::max(c, d)));
    }
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};

    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    // Moves one corner, keeping the other where it is.
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent (anchors 0..1, no offsets).
    void Stretch();
    // Makes the rectangle `size` long along the axis, whatever the anchors are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own space, relative to the pivot (canvas units, before scale).
    UiRect Rect() const;
    // The rectangle in canvas space (its bounding box when turned), from the parent chain as it stands now.
    UiRect CanvasRect() const;
    // The rectangle in window pixels (top-left origin), as drawn and hit by pointers.
    UiRect ScreenRect() const;
    glm::vec2 ScreenCenter() const { return ScreenRect().Center(); }
    // A window pixel turned into this rectangle's own space (relative to the pivot, y up).
    glm::vec2 ScreenPointToLocal(glm::vec2 screenPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

    // The root canvas above (or on) this object; null outside any canvas.
    Canvas* RootCanvas() const;
    // The RectTransform of the nearest ancestor that has one, or null.
    RectTransform* ParentRect() const;

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "RectTransform"; }

    // Filled by the layout pass (and by CanvasRect); used by drawing and ray casting.
    struct Computed {
        UiRect rect;       // in the object's local space (where the parent's rectangle also lies)
        UiMapping mapping; // local space to canvas space
    };
    // The rectangle and mapping from a parent's; used by the interface's frame pass.
    Computed ComputeFrom(const Computed& parent) const;
    // The rectangle and mapping for the parent chain as it stands now.
    Computed Compute() const;
};

} // namespace engine
