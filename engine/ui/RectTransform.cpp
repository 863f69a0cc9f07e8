/*
 * Turns anchors, pivot, offsets and the Transform's scale and rotation into a rectangle plus a
 * mapping to canvas space. Compute climbs to the root canvas, or falls back to the screen size
 * when no ancestor has a RectTransform, and ComputeFrom then applies one level at a time on the
 * way down. Rect, CanvasRect and the point conversion start from Compute, and nothing is cached,
 * so they see field changes at once and cost more the deeper the object sits.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 max = OffsetMax();
    // The size comes first because the position is derived from it. With the upper corner at 50,
    // pivot 0.5 and a new lower corner of -30, sizeDelta becomes 80 and anchoredPosition 10, which
    // puts the upper corner back at 50.
    sizeDelta = max - value;
    anchoredPosition = value + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 min = OffsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    float parentSize = 0.0f;
    if (const RectTransform* parent = ParentRect())
        parentSize = parent->Compute().rect.size[i];
    else if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>())
        parentSize = canvas->Size()[i];
    // The anchors already contribute their share of the parent: in a parent 200 long with anchors
    // 0 to 1, a size of 150 gives sizeDelta -50.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

UiRect RectTransform::Rect() const {
    const UiRect r = Compute().rect;
    const glm::vec2 pivotPoint = r.position + r.size * pivot;
    return {r.position - pivotPoint, r.size};
}

RectTransform* RectTransform::ParentRect() const {
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        if (auto* rt = t->GetGameObject().GetComponent<RectTransform>())
            return rt;
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on after a hit, so the outermost canvas wins over nested ones.
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->GetParent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>())
            found = c;
    return found;
}

RectTransform::Computed RectTransform::ComputeFrom(const Computed& parent) const {
    const glm::vec2 parentMin = parent.rect.position;
    const glm::vec2 parentSize = parent.rect.size;
    const glm::vec2 min = parentMin + parentSize * anchorMin + OffsetMin();
    const glm::vec2 max = parentMin + parentSize * anchorMax + OffsetMax();
    Computed out;
    out.rect = {min, max - min};
    const Transform& t = GetTransform();
    const glm::vec3 scale3 = t.LocalScale();
    float cs = 1.0f, sn = 0.0f;
    if (const glm::quat& q = t.LocalRotation(); q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        // Only the turn within the plane counts: the rotated x axis is flattened to x and y and
        // made unit length again. If it points straight along z, no turn is applied.
        const glm::vec3 xAxis = q * glm::vec3(1.0f, 0.0f, 0.0f);
        const float length = std::hypot(xAxis.x, xAxis.y);
        if (length > 1e-6f) {
            cs = xAxis.x / length;
            sn = xAxis.y / length;
        }
    }
    // Columns: where local x and y go. Scale first, then the turn, about the pivot.
    const glm::mat2 local = glm::mat2(cs, sn, -sn, cs) * glm::mat2(scale3.x, 0.0f, 0.0f, scale3.y);
    const glm::vec2 pivotPoint = min + (max - min) * pivot;
    out.mapping.linear = parent.mapping.linear * local;
    // This offset keeps the pivot in place: with an identity parent, scale 2 and the pivot at (50,
    // 50) it is (-50, -50), and the pivot maps to -50 + 2 * 50 = 50.
    out.mapping.offset = parent.mapping.Apply(pivotPoint - local * pivotPoint);
    return out;
}

RectTransform::Computed RectTransform::Compute() const {
    // A canvas fills the screen: its own fields are not used.
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->IsRoot())
        return {{{0.0f, 0.0f}, canvas->Size()}, {}};
    Computed parent;
    if (const RectTransform* p = ParentRect())
        parent = p->Compute();
    else
        parent = {{{0.0f, 0.0f}, Canvas::ScreenSize()}, {}};
    return ComputeFrom(parent);
}

UiRect RectTransform::CanvasRect() const {
    const Computed c = Compute();
    return c.mapping.Bounds(c.rect);
}

UiRect RectTransform::ScreenRect() const {
    const UiRect r = CanvasRect();
    const Canvas* canvas = RootCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const float height = Canvas::ScreenSize().y;
    return UiRect::FromMinMax({r.Min().x * scale, height - r.Min().y * scale},
                              {r.Max().x * scale, height - r.Max().y * scale});
}

glm::vec2 RectTransform::ScreenPointToLocal(glm::vec2 screenPoint) const {
    const Canvas* canvas = RootCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // At scale 2 on a screen 1080 high, pixel (100, 80) is canvas point (50, 500).
    const glm::vec2 canvasPoint{screenPoint.x / scale, (Canvas::ScreenSize().y - screenPoint.y) / scale};
    const Computed c = Compute();
    const glm::vec2 local = c.mapping.Inverse(canvasPoint);
    // Measured from the pivot, so the result can be compared with Rect().
    return local - (c.rect.position + c.rect.size * pivot);
}

void RectTransform::DeclareFields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("pivot", pivot);
}

QUARRION_REGISTER_COMPONENT(RectTransform)

} // namespace engine
