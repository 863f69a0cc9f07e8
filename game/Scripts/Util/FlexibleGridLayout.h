#pragma once
// Sizes a grid's cells to its area when started: Fixed fills the area with columnCount x rowCount
// cells; Scroll gives columnCount columns across the width and keeps the cells' height (rows then
// grow downwards in a scroll list). Spacing and padding are the grid's own; sizes are whole units.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

class FlexibleGridLayout : public engine::Component {
public:
    enum class ContentType { Fixed = 0, Scroll = 1 };

    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::GridLayoutGroup> gridLayoutGroup;
    ContentType contentType = ContentType::Fixed;
    int columnCount = 1;
    int rowCount = 1;

    // The cell size for an area (counts below 1 count as 1).
    static glm::vec2 CellSize(ContentType type, glm::vec2 area, const engine::GridLayoutGroup& grid,
                              int columns, int rows);
    // Sets the grid's cell size from the area now.
    void Apply();

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Start() override { Apply(); }
};

} // namespace game
