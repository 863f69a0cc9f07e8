#pragma once
// Base of the layout groups: places the active children of its object (those without
// LayoutElement.ignoreLayout) inside its rectangle less the padding, each frame before drawing.
// Children are given top-left anchors, a size and a position; their own pivots are kept.
// childAlignment places the whole block when it is smaller than the room there is.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/UiRect.h"

#include <glm/vec2.hpp>
#include <span>

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    void DeclareFields(FieldVisitor& v);
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // One child as the layout sees it (sizes in canvas units).
    struct Child {
        RectTransform* rect = nullptr;
        glm::vec2 minSize{0.0f};
        glm::vec2 preferredSize{0.0f};
        glm::vec2 flexibleSize{0.0f};
        glm::vec2 currentSize{0.0f}; // its rectangle's size now
    };

    // The size the group wants for these children (what a ContentSizeFitter gives it).
    virtual glm::vec2 PreferredSize(std::span<const Child> children, glm::vec2 ownSize) const = 0;
    virtual glm::vec2 MinSize(std::span<const Child> children, glm::vec2 ownSize) const {
        return PreferredSize(children, ownSize);
    }
    // Places the children inside `rect` (the group's own rectangle size, in its local space).
    virtual void Arrange(glm::vec2 ownSize, std::span<const Child> children) const = 0;

    void DeclareFields(FieldVisitor& v) override;

protected:
    // 0, 0.5 or 1: where along an axis the alignment puts the block (x: left to right, y: top to bottom).
    glm::vec2 AlignmentFraction() const;
    // Puts a child at (x, y) from the parent's top-left corner (y down), `size` big.
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

} // namespace engine
