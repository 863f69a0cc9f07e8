/*
 * Places children in equal cells, row by row from the top left. PreferredSize and Arrange both
 * take their columns and rows from GridSize, so measuring and placing agree for the same count and
 * own size.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

glm::ivec2 GridLayoutGroup::GridSize(std::size_t count, glm::vec2 ownSize) const {
    if (count == 0)
        return {0, 0};
    const int n = static_cast<int>(std::min<std::size_t>(count, 1000000));
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 fixed rows need (7 + 2) / 3 = 3 columns.
        columns = (n + fixed - 1) / fixed;
    } else {
        // A row has one gap fewer than cells, so one spacing is added before dividing. Width 320
        // without padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns.
        const float room = ownSize.x - static_cast<float>(padding.Horizontal()) + spacing.x;
        const float step = cellSize.x + spacing.x;
        // The small addend keeps rounding from losing a column that fits exactly. A step of zero
        // or less cannot be divided by, so all children share one row.
        columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor(room / step + 1e-3f))) : n;
    }
    columns = std::clamp(columns, 1, n);
    // A fixed row count is kept even when rows stay empty: 2 children with 5 rows give 1 column
    // and 5 rows, and the preferred height covers all 5.
    const int rows = constraint == Constraint::FixedRowCount ? fixed : (n + columns - 1) / columns;
    return {columns, rows};
}

glm::vec2 GridLayoutGroup::PreferredSize(std::span<const Child> children, glm::vec2 ownSize) const {
    const glm::ivec2 grid = GridSize(children.size(), ownSize);
    const auto extent = [](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
    };
    return {extent(grid.x, cellSize.x, spacing.x) + static_cast<float>(padding.Horizontal()),
            extent(grid.y, cellSize.y, spacing.y) + static_cast<float>(padding.Vertical())};
}

void GridLayoutGroup::Arrange(glm::vec2 ownSize, std::span<const Child> children) const {
    // An empty grid has zero columns, which the division and remainder below could not take.
    if (children.empty())
        return;
    const glm::ivec2 grid = GridSize(children.size(), ownSize);
    const glm::vec2 block =
        PreferredSize(children, ownSize) -
        glm::vec2(static_cast<float>(padding.Horizontal()), static_cast<float>(padding.Vertical()));
    const glm::vec2 inner =
        ownSize - glm::vec2(static_cast<float>(padding.Horizontal()), static_cast<float>(padding.Vertical()));
    // Spare room is shared out by the alignment. When the block is larger than the inner area, the
    // max keeps it starting at the padding, so it overflows to the right and bottom.
    const glm::vec2 origin = glm::vec2(static_cast<float>(padding.left), static_cast<float>(padding.top)) +
                             glm::max(inner - block, glm::vec2(0.0f)) * AlignmentFraction();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % grid.x;
        const int row = static_cast<int>(i) / grid.x;
        const glm::vec2 topLeft =
            origin + glm::vec2(static_cast<float>(column), static_cast<float>(row)) * (cellSize + spacing);
        Place(*children[i].rect, topLeft, cellSize);
    }
}

void GridLayoutGroup::DeclareFields(FieldVisitor& v) {
    LayoutGroup::DeclareFields(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

QUARRION_REGISTER_COMPONENT(GridLayoutGroup)

} // namespace engine
