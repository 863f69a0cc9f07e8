/*
 * Lays children out one after another along a main axis, with a single code path for rows and
 * columns: vertical_ picks which vec2 component is the main axis, and the other is the cross axis.
 * PreferredSize and MinSize both go through Total, which adds up the main axis and takes the
 * largest child on the cross axis. Arrange works out the main-axis sizes first, because sharing
 * the spare room needs their sum, then walks a cursor along and hands each child to Place. On an
 * axis the group does not control, both use the child's current size.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine {

glm::vec2 HorizontalOrVerticalLayoutGroup::Total(std::span<const Child> children, bool preferred) const {
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const bool control[2] = {childControlWidth, childControlHeight};
    glm::vec2 total{0.0f};
    for (const Child& c : children) {
        // A preferred size below the minimum is raised to it, so the preferred total is not
        // smaller than the minimum one unless spacing or sizes are negative.
        const glm::vec2 wanted = preferred ? glm::max(c.preferredSize, c.minSize) : c.minSize;
        const float m = control[main] ? wanted[main] : c.currentSize[main];
        const float x = control[cross] ? wanted[cross] : c.currentSize[cross];
        total[main] += m;
        total[cross] = std::max(total[cross], x);
    }
    // The count is unsigned, so for an empty list size() - 1 would wrap to a huge number; an empty
    // group is just its padding.
    if (children.size() > 1)
        total[main] += spacing * static_cast<float>(children.size() - 1);
    total += glm::vec2(static_cast<float>(padding.Horizontal()), static_cast<float>(padding.Vertical()));
    return total;
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(std::span<const Child> children, glm::vec2) const {
    return Total(children, true);
}

glm::vec2 HorizontalOrVerticalLayoutGroup::MinSize(std::span<const Child> children, glm::vec2) const {
    return Total(children, false);
}

void HorizontalOrVerticalLayoutGroup::Arrange(glm::vec2 ownSize, std::span<const Child> children) const {
    if (children.empty())
        return;
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const glm::vec2 inner =
        ownSize - glm::vec2(static_cast<float>(padding.Horizontal()), static_cast<float>(padding.Vertical()));
    const glm::vec2 start{static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const glm::vec2 align = AlignmentFraction();

    std::vector<float>& mainSizes = mainSizes_;
    // The scratch vector is refilled on each call, so no size is left from an earlier, longer
    // list.
    mainSizes.assign(children.size(), 0.0f);
    float used = spacing * static_cast<float>(children.size() - 1);
    float flexTotal = 0.0f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        mainSizes[i] = control[main] ? std::max(c.preferredSize[main], c.minSize[main]) : c.currentSize[main];
        used += mainSizes[i];
        // Weights are added only on a controlled axis. Otherwise flexTotal stays 0 and force
        // expand has no effect.
        if (control[main])
            flexTotal += std::max(c.flexibleSize[main], expand[main] ? 1.0f : 0.0f);
    }
    float spare = inner[main] - used;
    if (spare > 0.0f && flexTotal > 0.0f) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const float weight = std::max(children[i].flexibleSize[main], expand[main] ? 1.0f : 0.0f);
            // With 300 inside, spacing 10 and preferred sizes 100 and 50, spare is 140; equal
            // weights of 1 give 170 and 120.
            mainSizes[i] += spare * weight / flexTotal;
        }
        spare = 0.0f;
    }
    // Children too big for the group make spare negative; the clamp keeps the first one at the
    // padding and lets the rest run past the far edge.
    float cursor = start[main] + std::max(0.0f, spare) * align[main];
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        float crossSize = c.currentSize[cross];
        if (control[cross]) {
            const bool fill = expand[cross] || c.flexibleSize[cross] > 0.0f;
            crossSize = fill ? std::max(inner[cross], c.minSize[cross])
                             : std::min(std::max(c.preferredSize[cross], c.minSize[cross]), inner[cross]);
        }
        glm::vec2 topLeft, size;
        topLeft[main] = cursor;
        topLeft[cross] = start[cross] + (inner[cross] - crossSize) * align[cross];
        size[main] = mainSizes[i];
        size[cross] = crossSize;
        Place(*c.rect, topLeft, size);
        cursor += mainSizes[i] + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::DeclareFields(FieldVisitor& v) {
    LayoutGroup::DeclareFields(v);
    v.Field("spacing", spacing);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
}

QUARRION_REGISTER_COMPONENT(HorizontalLayoutGroup)
QUARRION_REGISTER_COMPONENT(VerticalLayoutGroup)

} // namespace engine
