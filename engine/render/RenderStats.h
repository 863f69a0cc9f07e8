#pragma once
// What one frame cost: read by tests and the frame-time overlay.

#include <cstddef>

namespace engine {

struct RenderStats {
    std::size_t drawCalls = 0; // one per drawn sub-mesh and per world batch command
    std::size_t triangles = 0;
    std::size_t renderersDrawn = 0; // mesh renderers that passed culling
    std::size_t renderersCulled = 0;
    std::size_t views = 0;       // cameras drawn
    std::size_t uiDrawCalls = 0; // interface commands (one texture and clip each)
    std::size_t uiTriangles = 0;
    std::size_t worldDrawCalls = 0;       // world batch commands (particles and labels), also in drawCalls
    std::size_t worldQuads = 0;           // their quads (two triangles each, also in triangles)
    std::size_t particleSystemsDrawn = 0; // systems with live particles that passed culling
    std::size_t particlesDrawn = 0;
    std::size_t labelsDrawn = 0;
};

} // namespace engine
