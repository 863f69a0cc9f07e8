#pragma once
// What one frame cost: read by tests and the frame-time overlay.

#include <cstddef>

namespace engine {

struct RenderStats {
    std::size_t drawCalls = 0; // one per drawn sub-mesh
    std::size_t triangles = 0;
    std::size_t renderersDrawn = 0; // mesh renderers that passed culling
    std::size_t renderersCulled = 0;
    std::size_t views = 0;       // cameras drawn
    std::size_t uiDrawCalls = 0; // interface commands (one texture and clip each)
    std::size_t uiTriangles = 0;
};

} // namespace engine
