#pragma once
// A mesh held on the CPU: what meshing tools produce, what the renderer uploads and what colliders
// are built from.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors; // optional per-vertex tint; empty means white
    // Triangle indices of each sub-mesh (three per triangle, counter-clockwise seen from the front:
    // cross(b - a, c - a) points out of the front face; back faces are culled).
    std::vector<std::vector<std::uint32_t>> submeshes{{}};

    std::size_t VertexCount() const { return positions.size(); }
    bool Empty() const { return positions.empty(); }
    void Clear() {
        positions.clear();
        normals.clear();
        uv.clear();
        colors.clear();
        submeshes.assign(1, {});
    }
};

} // namespace engine
