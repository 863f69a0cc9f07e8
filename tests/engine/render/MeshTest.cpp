/*
 * Checks generated shapes geometrically, not against stored vertices, then checks how a Mesh
 * judges and tracks its data. Factory functions fill a MeshData, whose sub-meshes are index lists
 * into shared per-vertex arrays, and a Mesh is built from it. Editing through the mesh must raise
 * its version and refresh both validity and bounds.
 */
#include "engine/render/Mesh.h"

#include "engine/render/MeshFactory.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Every front triangle winds counter-clockwise about its outward normal (cross(b - a, c - a) points
// out, as in the block meshes) and the stored normals point out.
void ExpectOutwardFacing(const MeshData& m, glm::vec3 centre) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uv.size(), m.positions.size());
    for (const auto& sub : m.submeshes)
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            const glm::vec3 a = m.positions[sub[i]], b = m.positions[sub[i + 1]], c = m.positions[sub[i + 2]];
            // Outward means from centre to the triangle's middle, so centre must lie inside a
            // convex shape, or behind a flat one.
            const glm::vec3 outward = (a + b + c) / 3.0f - centre;
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), outward), 0.0f) << "triangle " << i / 3;
            EXPECT_GT(glm::dot(m.normals[sub[i]], outward), 0.0f) << "normal of triangle " << i / 3;
        }
}

TEST(MeshFactory, ShapesFaceOutwards) {
    const MeshData box = MeshFactory::Box({2, 1, 3});
    // Corners aren't shared between faces, since each face has its own normal: 6 x 4 = 24 vertices
    // and 6 x 2 x 3 = 36 indices.
    EXPECT_EQ(box.positions.size(), 24u);
    EXPECT_EQ(box.submeshes[0].size(), 36u);
    ExpectOutwardFacing(box, glm::vec3(0));

    const MeshData sphere = MeshFactory::Sphere(0.5f, 12, 8);
    ExpectOutwardFacing(sphere, glm::vec3(0));
    for (const glm::vec3& p : sphere.positions)
        EXPECT_NEAR(glm::length(p), 0.5f, 1e-5f);

    const MeshData quad = MeshFactory::Quad(2, 1);
    ExpectOutwardFacing(quad, {0, 0, 1}); // seen from -Z, the side a +Z-looking camera sees
}

TEST(MeshFactory, AppendBoxFillsTheChosenSubmesh) {
    MeshData m;
    MeshFactory::AppendBox(m, {0, 0, 0}, glm::vec3(1), glm::vec4(1, 0, 0, 1), 0);
    // Asking for sub-mesh 2 when only 0 exists must grow the list to three and leave 1 empty.
    MeshFactory::AppendBox(m, {3, 0, 0}, glm::vec3(1), glm::vec4(0, 1, 0, 1), 2);
    ASSERT_EQ(m.submeshes.size(), 3u);
    EXPECT_EQ(m.submeshes[1].size(), 0u);
    EXPECT_EQ(m.submeshes[2].size(), 36u);
    // The second box's indices must be offset past the first box's 24 vertices; without that they
    // would pick up red.
    for (std::uint32_t i : m.submeshes[2])
        EXPECT_EQ(m.colors[i], glm::vec4(0, 1, 0, 1));
    const Mesh mesh(m);
    EXPECT_TRUE(mesh.IsValid());
    EXPECT_EQ(mesh.TriangleCount(), 24u);
    EXPECT_EQ(mesh.LocalBounds().min, glm::vec3(-0.5f));
    EXPECT_EQ(mesh.LocalBounds().max, glm::vec3(3.5f, 0.5f, 0.5f));
}

TEST(Mesh, MalformedDataIsFlaggedAndEditsAreTracked) {
    Mesh mesh(MeshFactory::Box());
    ASSERT_TRUE(mesh.IsValid());
    const auto before = mesh.Version();

    mesh.EditData().submeshes[0].push_back(999); // not a vertex, and not a whole triangle
    EXPECT_GT(mesh.Version(), before);
    EXPECT_FALSE(mesh.IsValid());

    MeshData shortNormals = MeshFactory::Box();
    // 23 normals for 24 positions: an optional array may be empty, but not of another length.
    shortNormals.normals.pop_back();
    mesh.SetData(shortNormals);
    EXPECT_FALSE(mesh.IsValid());

    MeshData noExtras = MeshFactory::Box();
    noExtras.normals.clear();
    noExtras.uv.clear();
    noExtras.colors.clear();
    mesh.SetData(noExtras);
    EXPECT_TRUE(mesh.IsValid()) << "per-vertex arrays other than positions are optional";

    mesh.EditData().positions.push_back({10, 10, 10});
    // The bounds were not asked for before the edit on this data, and the new point lies outside
    // the unit box, so it alone sets the maximum.
    EXPECT_EQ(mesh.LocalBounds().max, glm::vec3(10)) << "bounds follow edits";
}

} // namespace
} // namespace engine
