/*
 * Gives layout groups their shared alignment and placement arithmetic.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RectOffset::DeclareFields(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

glm::vec2 LayoutGroup::AlignmentFraction() const {
    const int a = static_cast<int>(childAlignment);
    // The enum counts row by row in threes: MiddleRight is 5, so 5 % 3 = 2 and 5 / 3 = 1 give (1,
    // 0.5).
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    // Positions the pivot, y up: top-left (10, 20), size (100, 50) and a centred pivot give (60,
    // -45).
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x,
                              -(topLeft.y + size.y * (1.0f - child.pivot.y))};
}

void LayoutGroup::DeclareFields(FieldVisitor& v) {
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
}

} // namespace engine
