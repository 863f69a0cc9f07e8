/*
 * Generates quads, boxes and spheres as mesh data with normals, texture coordinates and colours.
 * Boxes are built from six quads, and a checked list of numbers can become many boxes in one mesh.
 * The append functions add to whatever the mesh already holds, so shapes can be combined and
 * spread over sub-meshes. Triangles are ordered so that their cross product points along the face
 * normal, or outwards on a sphere.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Pads the optional per-vertex arrays so all of them stay as long as the positions.
void Pad(MeshData& m, std::size_t before) {
    // Filling only up to the old vertex count lets the next push land at the right index. A mesh
    // with 10 positions and no colours gets 10 white entries, and the new colour becomes entry 10.
    if (m.normals.size() < before)
        m.normals.resize(before, glm::vec3(0, 1, 0));
    if (m.uv.size() < before)
        m.uv.resize(before, glm::vec2(0));
    if (m.colors.size() < before)
        m.colors.resize(before, glm::vec4(1));
}
} // namespace

void MeshFactory::AppendQuad(MeshData& mesh, const glm::vec3& center, const glm::vec3& normal,
                             const glm::vec3& up, float width, float height, const glm::vec4& color,
                             std::size_t submesh) {
    // The normal and up must be non-zero and not parallel, or normalizing them or their cross
    // product has no meaningful result.
    const glm::vec3 n = glm::normalize(normal);
    const glm::vec3 v = glm::normalize(up) * (height * 0.5f);
    // Right as seen from the front, for a viewer looking along -n with `up` up (left-handed axes).
    const glm::vec3 u = glm::normalize(glm::cross(n, up)) * (width * 0.5f);
    const std::size_t base = mesh.positions.size();
    Pad(mesh, base);
    const glm::vec3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(n);
        mesh.uv.push_back(uvs[i]);
        mesh.colors.push_back(color);
    }
    if (mesh.submeshes.size() <= submesh)
        mesh.submeshes.resize(submesh + 1);
    const auto b = static_cast<std::uint32_t>(base);
    // For normal (0, 0, -1) and up (0, 1, 0), u points along +x. Corners 0, 2, 1 then give a cross
    // product along -z, matching the normal; swapping two indices would get the face culled.
    mesh.submeshes[submesh].insert(mesh.submeshes[submesh].end(), {b, b + 2, b + 1, b, b + 3, b + 2});
}

void MeshFactory::AppendBox(MeshData& mesh, const glm::vec3& c, const glm::vec3& size, const glm::vec4& color,
                            std::size_t submesh) {
    const glm::vec3 h = size * 0.5f;
    // Width runs along cross(normal, up), so the x faces take size.z as width. The y faces use z
    // as their up, which makes size.z their height.
    AppendQuad(mesh, c + glm::vec3(h.x, 0, 0), {1, 0, 0}, {0, 1, 0}, size.z, size.y, color, submesh);
    AppendQuad(mesh, c - glm::vec3(h.x, 0, 0), {-1, 0, 0}, {0, 1, 0}, size.z, size.y, color, submesh);
    AppendQuad(mesh, c + glm::vec3(0, h.y, 0), {0, 1, 0}, {0, 0, 1}, size.x, size.z, color, submesh);
    AppendQuad(mesh, c - glm::vec3(0, h.y, 0), {0, -1, 0}, {0, 0, 1}, size.x, size.z, color, submesh);
    AppendQuad(mesh, c + glm::vec3(0, 0, h.z), {0, 0, 1}, {0, 1, 0}, size.x, size.y, color, submesh);
    AppendQuad(mesh, c - glm::vec3(0, 0, h.z), {0, 0, -1}, {0, 1, 0}, size.x, size.y, color, submesh);
}

std::optional<MeshData> MeshFactory::Boxes(std::span<const float> list, std::string* error) {
    // The error text is optional and is written only on failure; a successful call leaves it as it
    // was.
    const auto fail = [&](std::string reason) -> std::optional<MeshData> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    if (list.size() % kFloatsPerBox != 0)
        return fail("its length " + std::to_string(list.size()) + " is not a multiple of 10");
    const std::size_t count = list.size() / kFloatsPerBox;
    if (count > kMaxBoxes)
        return fail(std::to_string(count) + " boxes, more than " + std::to_string(kMaxBoxes));
    // Checked before building, since centres and sizes go into the positions with no later test
    // for NaN or infinity.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!std::isfinite(list[i]))
            return fail("number " + std::to_string(i) + " is not finite");
    MeshData m;
    m.name = "Boxes";
    // Each box has 6 faces of 4 vertices and 6 indices, hence 24 and 36.
    m.positions.reserve(count * 24);
    m.normals.reserve(count * 24);
    m.uv.reserve(count * 24);
    m.colors.reserve(count * 24);
    m.submeshes[0].reserve(count * 36);
    for (std::size_t b = 0; b < count; ++b) {
        const float* f = &list[b * kFloatsPerBox];
        const glm::vec3 centre{f[0], f[1], f[2]};
        // A negative size would place each face on the side opposite its normal and turn the box
        // inside out.
        const glm::vec3 size = glm::abs(glm::vec3{f[3], f[4], f[5]});
        const glm::vec4 colour =
            glm::clamp(glm::vec4{f[6], f[7], f[8], f[9]}, glm::vec4(0.0f), glm::vec4(1.0f));
        AppendBox(m, centre, size, colour);
    }
    return m;
}

MeshData MeshFactory::Box(const glm::vec3& size, const glm::vec4& color) {
    MeshData m;
    m.name = "Box";
    AppendBox(m, glm::vec3(0), size, color);
    return m;
}

MeshData MeshFactory::Quad(float width, float height, const glm::vec4& color) {
    MeshData m;
    m.name = "Quad";
    AppendQuad(m, glm::vec3(0), {0, 0, -1}, {0, 1, 0}, width, height, color);
    return m;
}

MeshData MeshFactory::Sphere(float radius, int longitudeSegments, int latitudeSegments,
                             const glm::vec4& color) {
    // Fewer than 3 segments around or 2 from pole to pole encloses no volume; the upper limit
    // bounds the vertex count at 1025 * 1025.
    const int lon = std::clamp(longitudeSegments, 3, 1024);
    const int lat = std::clamp(latitudeSegments, 2, 1024);
    MeshData m;
    m.name = "Sphere";
    const float pi = glm::pi<float>();
    for (int i = 0; i <= lat; ++i) {
        const float theta = pi * static_cast<float>(i) / static_cast<float>(lat);
        // The last column repeats the first column's positions so that u can reach 1 at the seam
        // instead of running back to 0.
        for (int j = 0; j <= lon; ++j) {
            const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(lon);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.uv.emplace_back(static_cast<float>(j) / static_cast<float>(lon),
                              1.0f - static_cast<float>(i) / static_cast<float>(lat));
            m.colors.push_back(color);
        }
    }
    auto& idx = m.submeshes[0];
    auto at = [lon](int i, int j) { return static_cast<std::uint32_t>(i * (lon + 1) + j); };
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
        const glm::vec3 cr = glm::cross(pb - pa, pc - pa);
        // The squared cross product grows with the fourth power of the radius, so the threshold
        // does too and the test works alike at different scales.
        if (glm::dot(cr, cr) < 1e-12f * radius * radius * radius * radius)
            return; // the collapsed triangles at the poles
        // Front faces have cross(b - a, c - a) pointing outwards (see the header).
        if (glm::dot(cr, pa + pb + pc) < 0.0f)
            std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    };
    // Each grid cell gives two triangles, and in the pole rows one of them collapses. With 4 by 2
    // segments, 16 candidates leave 8 triangles.
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            tri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            tri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return m;
}

} // namespace engine
