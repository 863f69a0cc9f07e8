#pragma once
// Camera-facing quads in world space, drawn after a view's meshes: particles and labels in the
// scene. Four vertices per quad (corners in order around the quad; either winding, nothing is
// culled), a texture, a blend mode and a depth test per command. Nothing writes depth.

#include "engine/render/Texture.h"

#include <cstdint>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {

enum class WorldBlend : std::uint8_t {
    Alpha = 0,    // colour * alpha over what is there
    Additive = 1, // colour * alpha added to what is there (sparks, flashes, fire)
};

struct WorldVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};     // (0, 0) is the texture's bottom-left corner, as for meshes
    glm::u8vec4 color{255}; // multiplies the texture
};

struct WorldDrawCommand {
    std::shared_ptr<Texture> texture; // null samples white
    WorldBlend blend = WorldBlend::Alpha;
    bool depthTest = true; // false: drawn over everything in front of it
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

struct WorldBatch {
    std::vector<WorldVertex> vertices; // four per quad
    std::vector<WorldDrawCommand> commands;

    // Empties the batch and keeps its memory, so a batch refilled every frame stops allocating.
    void Clear() {
        vertices.clear();
        commands.clear();
    }
    bool Empty() const { return commands.empty(); }
    std::size_t QuadCount() const { return vertices.size() / 4; }
};

} // namespace engine
