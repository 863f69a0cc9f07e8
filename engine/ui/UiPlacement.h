#pragma once
// Where a new interface object goes inside its parent, in one value: anchors, pivot, position and
// size (canvas units), as a RectTransform takes them.
//   UiPlacement::At({0, 1}, {20, -20}, {300, 80})   // top-left corner, 20 units in
//   UiPlacement::Fill(10)                           // the whole parent less a 10-unit margin

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

struct UiPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // Anchored at one point of the parent (both anchors there), pivot at the same point of itself.
    static UiPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        return {anchor, anchor, anchor, position, size};
    }
    static UiPlacement Center(glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
        return At({0.5f, 0.5f}, position, size);
    }
    // Stretched over the parent with a margin on every side.
    static UiPlacement Fill(float margin = 0.0f) {
        return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.0f * margin, -2.0f * margin}};
    }
    void ApplyTo(RectTransform& rect) const;
};

} // namespace engine
