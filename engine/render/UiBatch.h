#pragma once
// Screen-space triangles for the interface pass, drawn after the 3D scene in one go: window pixels
// with the origin at the top-left corner and y growing downwards, a texture and a clip rectangle per
// command, alpha blended in order, no depth test, no face culling.

#include "engine/render/Texture.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace engine {

struct UiVertex {
    glm::vec2 position{0.0f}; // window pixels, y down
    glm::vec2 uv{0.0f};       // (0, 0) is the texture's bottom-left corner, as for meshes
    glm::vec4 color{1.0f};    // multiplies the texture
};

// A vertex whose uv.x is below this is untextured: the colour alone, whatever texture its command
// has. Plain rectangles use it so they share commands with the text and pictures around them.
inline constexpr float kUiUntexturedU = -1.0f;
inline constexpr glm::vec2 kUiUntexturedUv{-2.0f, -2.0f};

struct UiDrawCommand {
    std::shared_ptr<Texture> texture; // null samples white
    bool clip = false;
    glm::ivec4 clipRect{0}; // x, y (top-left, window pixels), width, height; used when clip is set
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiBatch {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles into vertices
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    bool Empty() const { return commands.empty(); }
};

} // namespace engine
