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

// A run of sub-mesh 0's indices whose triangles all face `normal` (a block chunk's faces by side):
// the renderer leaves a group out when the camera is behind every face it could hold.
struct FaceGroup {
    glm::vec3 normal{0.0f};
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors; // optional per-vertex tint; empty means white
    // Optional: which of a draw's part matrices places each vertex (a character's body drawn in one
    // call, DrawItem::parts); whole numbers from 0.
    std::vector<float> parts;
    // Triangle indices of each sub-mesh (three per triangle, counter-clockwise seen from the front:
    // cross(b - a, c - a) points out of the front face; back faces are culled).
    std::vector<std::vector<std::uint32_t>> submeshes{{}};
    // Optional, for a mesh with one sub-mesh: its indices by facing (runs within sub-mesh 0).
    std::vector<FaceGroup> faceGroups;

    std::size_t VertexCount() const { return positions.size(); }
    bool Empty() const { return positions.empty(); }
    void Clear() {
        positions.clear();
        normals.clear();
        uv.clear();
        colors.clear();
        parts.clear();
        faceGroups.clear();
        submeshes.assign(1, {});
    }
};

} // namespace engine
