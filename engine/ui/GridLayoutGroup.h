#pragma once
// Children in a grid of equal cells, filled row by row from the top-left: cellSize, spacing, and a
// constraint on the number of columns or rows (Flexible: as many columns as fit the width).

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for `count` children in a group of that size.
    glm::ivec2 GridSize(std::size_t count, glm::vec2 ownSize) const;

    glm::vec2 PreferredSize(std::span<const Child> children, glm::vec2 ownSize) const override;
    void Arrange(glm::vec2 ownSize, std::span<const Child> children) const override;
    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "GridLayoutGroup"; }
};

} // namespace engine
