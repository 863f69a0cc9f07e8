#pragma once
// Simple shapes as MeshData: boxes, quads and spheres with normals, uv and optional vertex colours.
// Front triangles wind counter-clockwise about the outward normal: cross(b - a, c - a) points out of
// the surface (as the block meshes do). Seen on screen in these left-handed axes (+X right, +Y up,
// +Z forward) a front triangle therefore runs clockwise.

#include "engine/render/MeshData.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string>

namespace engine {

class MeshFactory {
public:
    // An axis-aligned box of `size` centred on the origin.
    static MeshData Box(const glm::vec3& size = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f));
    // Adds a box (24 vertices, 12 triangles) to `mesh` in sub-mesh `submesh` (created if missing).
    static void AppendBox(MeshData& mesh, const glm::vec3& center, const glm::vec3& size,
                          const glm::vec4& color = glm::vec4(1.0f), std::size_t submesh = 0);
    // Numbers per box of a box list, and the most boxes one list may hold.
    static constexpr std::size_t kFloatsPerBox = 10;
    static constexpr std::size_t kMaxBoxes = 4096;
    // One mesh of many boxes from a flat list, 10 numbers a box: centre x, y, z, size x, y, z and
    // colour r, g, b, a (vertex colours, clamped to 0..1; negative sizes count as positive). None,
    // with the reason in `error`, when the length is not a multiple of 10, a number is not finite
    // or there are more than kMaxBoxes boxes.
    static std::optional<MeshData> Boxes(std::span<const float> list, std::string* error = nullptr);
    // A quad in the XY plane centred on the origin, facing -Z (towards a camera that looks along +Z).
    static MeshData Quad(float width = 1.0f, float height = 1.0f, const glm::vec4& color = glm::vec4(1.0f));
    // A UV sphere; segment counts are clamped to at least 3 around and 2 from pole to pole.
    static MeshData Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16,
                           const glm::vec4& color = glm::vec4(1.0f));
    // Adds one quad facing `normal`; `up` is the quad's vertical on screen as seen from the front.
    static void AppendQuad(MeshData& mesh, const glm::vec3& center, const glm::vec3& normal,
                           const glm::vec3& up, float width, float height, const glm::vec4& color,
                           std::size_t submesh = 0);
};

} // namespace engine
