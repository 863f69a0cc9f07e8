#pragma once
// What a graphic needs to put itself into the interface batch: its rectangle in its own space and
// how that space maps to window pixels (top-left origin, y down), and the inherited alpha.

#include "engine/ui/UiRect.h"

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct UiDrawContext {
    UiRect rect;            // local space, y up
    glm::mat2 linear{1.0f}; // screen = offset + linear * local (y flips: screen y grows down)
    glm::vec2 offset{0.0f};
    float alpha = 1.0f;         // from the canvas groups above
    float pixelsPerUnit = 1.0f; // screen pixels per canvas unit (the canvas's scale factor)

    glm::vec2 ToScreen(glm::vec2 local) const { return offset + linear * local; }
};

} // namespace engine
