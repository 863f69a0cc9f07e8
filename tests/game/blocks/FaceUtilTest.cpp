/*
 * Checks the three face tables of FaceUtil in two independent ways. CheckTable derives planes and
 * winding from the vertices a face produces, so it catches entries whose fields contradict each
 * other, and ExpectRows compares the stored fields with rows written out by hand. Both take a
 * span, so the six-face cube and water tables and the four-face plant table go through the same
 * code. The tests share no mutable state and can run in any order.
 */
#include "game/blocks/FaceUtil.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <span>
#include <string>

using game::FaceEntity;
using game::FaceUtil;

namespace {

// Every face of a table: its side matches its slot, its edges are unit length, all four vertices lie
// on a plane at `offset` along the outward normal, and both triangles wind counter-clockwise around
// that normal once `flip` is applied.
void CheckTable(std::span<const FaceEntity> faces, float offset, float topOffset, const std::string& name) {
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const FaceEntity& face = faces[i];
        SCOPED_TRACE(name + " face " + std::to_string(i));
        // The numeric value of a side is also its slot, so a table can be indexed by side.
        // Reordering the entries or the enum alone breaks this.
        EXPECT_EQ(static_cast<std::size_t>(face.side), i);
        EXPECT_FLOAT_EQ(glm::length(face.up), 1.0f);
        EXPECT_FLOAT_EQ(glm::length(face.right), 1.0f);
        EXPECT_FLOAT_EQ(glm::length(face.transparent), 1.0f);
        // Water has its surface lower than its other faces, so TOP gets its own distance; for the
        // cube both arguments are the same.
        const float plane = face.side == FaceEntity::BlockSide::TOP ? topOffset : offset;
        const auto v = face.Vertices();
        // The dot product with a unit normal is the distance along it. A LEFT vertex at x = -0.5
        // against the normal (-1, 0, 0) gives +0.5, so opposite sides share one positive offset.
        for (const auto& p : v)
            EXPECT_FLOAT_EQ(glm::dot(p, face.transparent), plane);
        // Six indices into the four vertices: 0 to 2 form the first triangle and 3 to 5 the
        // second.
        const auto order = FaceEntity::TriangleOrder(face.flip);
        for (int t = 0; t < 2; ++t) {
            const glm::vec3 a = v[order[static_cast<std::size_t>(3 * t)]];
            const glm::vec3 b = v[order[static_cast<std::size_t>(3 * t + 1)]];
            const glm::vec3 c = v[order[static_cast<std::size_t>(3 * t + 2)]];
            // A triangle wound the wrong way gives the opposite normal and a dot product of -1.
            // One with no area normalises a zero vector to NaN, which fails the comparison too.
            const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
            EXPECT_NEAR(glm::dot(n, face.transparent), 1.0f, 1e-6f) << "triangle " << t;
        }
    }
}

} // namespace

TEST(FaceUtil, TablesLieOnTheirPlanesAndWindOutward) {
    CheckTable(FaceUtil::facesBlock(), 0.5f, 0.5f, "block");
    CheckTable(FaceUtil::facesWater(), 0.5f, 0.4f, "water");
    // Plant faces stand on planes through the block's centre, hence offset 0. There is no TOP
    // entry, so the second offset goes unused.
    CheckTable(FaceUtil::facesPlant(), 0.0f, 0.0f, "plant");
}

TEST(FaceUtil, WaterDiffersFromTheCubeOnlyInItsSurface) {
    const auto& cube = FaceUtil::facesBlock();
    const auto& water = FaceUtil::facesWater();
    // Slots 0 to 4 are all the sides but TOP. Their corners stay those of the cube, so the upright
    // water faces still reach y = 0.5, above the surface at 0.4.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(water[i].corner, cube[i].corner);
    EXPECT_EQ(water[5].corner, glm::vec3(-0.5f, 0.4f, -0.5f));
    for (const auto& p : water[5].Vertices())
        EXPECT_FLOAT_EQ(p.y, 0.4f);
}

TEST(FaceUtil, CubeFacesCoverTheUnitCube) {
    // Each face is a full unit square: its vertices span exactly [-0.5, 0.5] on the two in-plane axes.
    for (const auto& face : FaceUtil::facesBlock()) {
        // The start values lie outside the block on the wrong side, so the first vertex replaces
        // both.
        glm::vec3 lo(1.0f), hi(-1.0f);
        for (const auto& p : face.Vertices()) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const glm::vec3 extent = hi - lo;
        // A LEFT face has extent (0, 1, 1), which sums to 2. The next check pins the zero to the
        // normal's axis, so the whole sum belongs to the two in-plane axes.
        EXPECT_FLOAT_EQ(extent.x + extent.y + extent.z, 2.0f);
        EXPECT_FLOAT_EQ(glm::dot(extent, glm::abs(face.transparent)), 0.0f);
    }
}

namespace {

// Rows are filled by position in braces, so changing the order of these fields changes the meaning
// of each row below.
struct FaceRow {
    FaceEntity::BlockSide side;
    glm::vec3 corner, up, right;
    bool flip;
    glm::vec3 normal;
    game::Rect uv;
};

void ExpectRows(std::span<const FaceEntity> faces, std::span<const FaceRow> rows, const std::string& name) {
    // The loop uses one index for both spans, so unequal sizes must stop here. A failed assertion
    // leaves this helper but not the calling test.
    ASSERT_EQ(faces.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(name + " face " + std::to_string(i));
        EXPECT_EQ(faces[i].side, rows[i].side);
        EXPECT_EQ(faces[i].corner, rows[i].corner);
        EXPECT_EQ(faces[i].up, rows[i].up);
        EXPECT_EQ(faces[i].right, rows[i].right);
        EXPECT_EQ(faces[i].flip, rows[i].flip);
        // Negating an axis such as X leaves -0 in the other components; these compare equal to 0,
        // so exact equality still holds.
        EXPECT_EQ(faces[i].transparent, rows[i].normal);
        EXPECT_EQ(faces[i].GetUV(), rows[i].uv);
        EXPECT_FALSE(faces[i].texture);
    }
}

} // namespace

// The entries themselves, including the atlas areas: the geometry checks above hold just as well for
// a face whose edges are swapped together with its winding, or whose picture area is wrong.
TEST(FaceUtil, TablesHoldTheirAuthoredEntries) {
    using S = FaceEntity::BlockSide;
    const glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    const game::Rect side{0.5f, 0.0f, 0.5f, 0.5f}, bottom{0.0f, 0.0f, 0.5f, 0.5f},
        top{0.5f, 0.5f, 0.5f, 0.5f};
    const FaceRow cube[] = {
        {S::LEFT, {-0.5f, -0.5f, -0.5f}, Y, Z, false, -X, side},
        {S::RIGHT, {0.5f, -0.5f, -0.5f}, Y, Z, true, X, side},
        {S::BACK, {-0.5f, -0.5f, -0.5f}, Y, X, true, -Z, side},
        {S::FRONT, {-0.5f, -0.5f, 0.5f}, Y, X, false, Z, side},
        {S::BOTTOM, {-0.5f, -0.5f, -0.5f}, Z, X, false, -Y, bottom},
        {S::TOP, {-0.5f, 0.5f, -0.5f}, Z, X, true, Y, top},
    };
    ExpectRows(FaceUtil::facesBlock(), cube, "block");

    // Water is the cube with one number changed, and slot 5 is TOP. Edges, winding and atlas areas
    // must therefore match the cube's.
    FaceRow water[6];
    std::copy(std::begin(cube), std::end(cube), water);
    water[5].corner.y = 0.4f;
    ExpectRows(FaceUtil::facesWater(), water, "water");

    // LEFT and RIGHT share corner and edges, as do BACK and FRONT. Each pair differs in flip and
    // normal, giving one plane a face towards either side.
    const FaceRow plant[] = {
        {S::LEFT, {0.0f, -0.5f, -0.5f}, Y, Z, false, -X, side},
        {S::RIGHT, {0.0f, -0.5f, -0.5f}, Y, Z, true, X, side},
        {S::BACK, {-0.5f, -0.5f, 0.0f}, Y, X, true, -Z, side},
        {S::FRONT, {-0.5f, -0.5f, 0.0f}, Y, X, false, Z, side},
    };
    ExpectRows(FaceUtil::facesPlant(), plant, "plant");

    EXPECT_EQ(FaceEntity::BlockSides.size(), 6u);
    for (std::size_t i = 0; i < FaceEntity::BlockSides.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(FaceEntity::BlockSides[i]), i);
}
