#pragma once
// Shared by HorizontalLayoutGroup (a row, left to right) and VerticalLayoutGroup (a column, top to
// bottom): children with
// `spacing` between them. With childControlWidth/Height the group sets that size: the child's
// preferred size, grown to share the spare room when childForceExpand is on (or the child is
// flexible); without it each child keeps its own size on that axis.

#include "engine/ui/LayoutGroup.h"

#include <vector>

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    glm::vec2 PreferredSize(std::span<const Child> children, glm::vec2 ownSize) const override;
    glm::vec2 MinSize(std::span<const Child> children, glm::vec2 ownSize) const override;
    void Arrange(glm::vec2 ownSize, std::span<const Child> children) const override;
    void DeclareFields(FieldVisitor& v) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    glm::vec2 Total(std::span<const Child> children, bool preferred) const;
    bool vertical_;
    mutable std::vector<float> mainSizes_; // Arrange's scratch, kept so a frame does not allocate
};

} // namespace engine
