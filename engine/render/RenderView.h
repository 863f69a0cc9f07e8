#pragma once
// One camera's pass: its geometry, what it clears to and the light it sees.

#include "engine/render/CameraView.h"
#include "engine/render/Lighting.h"

#include <glm/vec4.hpp>

namespace engine {

struct RenderView {
    CameraView camera;
    glm::vec4 clearColor{0.55f, 0.7f, 0.9f, 1.0f}; // the sky
    bool clearColorBuffer = true;
    bool clearDepthBuffer = true;
    Lighting lighting;
};

} // namespace engine
