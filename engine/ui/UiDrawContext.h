#pragma once
// What a graphic needs to put itself into the interface batch: its rectangle in its own space and
// how that space maps to window pixels (top-left origin, y down), and the inherited alpha.

#include "engine/ui/UiRect.h"

#include <glm/vec2.hpp>

namespace engine {

struct UiDrawContext {
    UiRect rect;           // local space, y up
    glm::vec2 scale{1.0f}; // screen = offset + scale * local (scale.y is negative: y flips)
    glm::vec2 offset{0.0f};
    float alpha = 1.0f;         // from the canvas groups above
    float pixelsPerUnit = 1.0f; // screen pixels per canvas unit (the canvas's scale factor)

    glm::vec2 ToScreen(glm::vec2 local) const { return offset + scale * local; }
};

} // namespace engine
