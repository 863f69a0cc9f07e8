/*
 * Computes a cell size from the rectangle's current size and writes it into the grid layout.
 * Start() runs this once through Apply(), so a later change of the area or of the counts takes
 * effect only when Apply() is called again.
 */
#include "game/Scripts/Util/FlexibleGridLayout.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace game {

QUARRION_REGISTER_COMPONENT(FlexibleGridLayout)

glm::vec2 FlexibleGridLayout::CellSize(ContentType type, glm::vec2 area, const engine::GridLayoutGroup& grid,
                                       int columns, int rows) {
    // The counts become divisors below, so the clamp also rules out a division by zero.
    const float c = static_cast<float>(std::max(columns, 1));
    const float r = static_cast<float>(std::max(rows, 1));
    const float horizontal = static_cast<float>(grid.padding.Horizontal());
    // Scroll takes one spacing off each column, Fixed only the gaps between columns. With width
    // 320, padding 20, spacing 10 and 3 columns, Scroll gives 300 / 3 - 10 = 90 and Fixed gives
    // floor(280 / 3) = 93.
    if (type == ContentType::Scroll)
        return {std::floor((area.x - horizontal) / c - grid.spacing.x), std::trunc(grid.cellSize.y)};
    const float vertical = static_cast<float>(grid.padding.Vertical());
    return {std::floor((area.x - horizontal - grid.spacing.x * (c - 1.0f)) / c),
            std::floor((area.y - vertical - grid.spacing.y * (r - 1.0f)) / r)};
}

void FlexibleGridLayout::Apply() {
    engine::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr)
        rect = GetGameObject().GetComponent<engine::RectTransform>();
    engine::GridLayoutGroup* grid = gridLayoutGroup.Get();
    if (grid == nullptr)
        grid = GetGameObject().GetComponent<engine::GridLayoutGroup>();
    if (rect == nullptr || grid == nullptr)
        return;
    grid->cellSize = CellSize(contentType, rect->Rect().size, *grid, columnCount, rowCount);
    // The new size is stored before the toggle, so whatever the grid does on being enabled already
    // uses it.
    grid->SetEnabled(false);
    grid->SetEnabled(true);
}

void FlexibleGridLayout::DeclareFields(engine::FieldVisitor& v) {
    v.Field("rectTransform", rectTransform);
    v.Field("gridLayoutGroup", gridLayoutGroup);
    v.Field("contentType", contentType);
    v.Field("columnCount", columnCount);
    v.Field("rowCount", rowCount);
}

} // namespace game
