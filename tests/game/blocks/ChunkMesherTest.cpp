#include "game/blocks/ChunkMesher.h"

#include <algorithm>
#include <array>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using game::BlockData;
using game::BlockGrid;
using game::ChunkMesher;
using game::ChunkMeshes;

namespace {

enum : std::uint8_t { kAir, kStone, kWater, kFlower, kLeaves, kCustom };

BlockData Block(const char* title, game::BlockType type, game::BlockMesh mesh, int pictureX) {
    BlockData block;
    block.title = title;
    block.type = type;
    block.mesh = mesh;
    block.blockSideCount = BlockData::BlockSideCount::THREE;
    block.side = engine::Sprite{"atlas", 128, 32, {pictureX, 0, 16, 16}};
    block.top = engine::Sprite{"atlas", 128, 32, {pictureX, 16, 16, 16}};
    block.Init();
    return block;
}

class ChunkMesherTest : public ::testing::Test {
protected:
    std::vector<BlockData> blocks{
        Block("Air", game::BlockType::AIR, game::BlockMesh::CUBE, 0),
        Block("Stone", game::BlockType::SOLID, game::BlockMesh::CUBE, 16),
        Block("Water", game::BlockType::WATER, game::BlockMesh::WATER, 32),
        Block("Flower", game::BlockType::PLANT, game::BlockMesh::PLANT, 48),
        Block("Leaves", game::BlockType::LEAF, game::BlockMesh::CUBE, 64),
        Block("Statue", game::BlockType::SOLID, game::BlockMesh::CUSTOM, 80),
    };
    ChunkMesher mesher{blocks};
    BlockGrid grid{{32, 16, 16}};
};

std::size_t Quads(const engine::MeshData& mesh) {
    return mesh.submeshes[0].size() / 6;
}

// Quads whose normal is `normal` and whose vertices all lie on the plane dot(p, normal) == offset.
std::size_t QuadsOnPlane(const engine::MeshData& mesh, glm::vec3 normal, float offset) {
    std::size_t count = 0;
    for (std::size_t q = 0; q < mesh.positions.size() / 4; ++q) {
        bool on = mesh.normals[4 * q] == normal;
        for (std::size_t k = 0; k < 4 && on; ++k)
            on = std::abs(glm::dot(mesh.positions[4 * q + k], normal) - offset) < 1e-5f;
        count += on ? 1 : 0;
    }
    return count;
}

// Every triangle winds counter-clockwise around its vertices' normal.
void ExpectOutwardWinding(const engine::MeshData& mesh) {
    const auto& idx = mesh.submeshes[0];
    ASSERT_EQ(idx.size() % 3, 0u);
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec3 a = mesh.positions[idx[t]], b = mesh.positions[idx[t + 1]],
                        c = mesh.positions[idx[t + 2]];
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        ASSERT_NEAR(glm::dot(n, mesh.normals[idx[t]]), 1.0f, 1e-5f) << "triangle " << t / 3;
    }
}

} // namespace

TEST_F(ChunkMesherTest, LoneCubeHasSixOutwardFacesInsideItsCell) {
    grid.Set({3, 4, 5}, kStone);
    const ChunkMeshes m = mesher.Build(grid, {0, 0, 0});
    EXPECT_EQ(Quads(m.opaque), 6u);
    EXPECT_EQ(m.opaque.positions.size(), 24u);
    EXPECT_EQ(m.opaque.normals.size(), 24u);
    EXPECT_EQ(m.opaque.uv.size(), 24u);
    EXPECT_TRUE(m.water.Empty());
    EXPECT_TRUE(m.plants.Empty());
    for (const auto& p : m.opaque.positions) {
        EXPECT_GE(glm::min(p.x - 3.0f, glm::min(p.y - 4.0f, p.z - 5.0f)), 0.0f);
        EXPECT_LE(glm::max(p.x - 4.0f, glm::max(p.y - 5.0f, p.z - 6.0f)), 0.0f);
    }
    EXPECT_EQ(QuadsOnPlane(m.opaque, {0, 1, 0}, 5.0f), 1u);
    EXPECT_EQ(QuadsOnPlane(m.opaque, {-1, 0, 0}, -3.0f), 1u);
    ExpectOutwardWinding(m.opaque);
}

TEST_F(ChunkMesherTest, FacesCarryTheDefinitionsUV) {
    grid.Set({0, 0, 0}, kStone);
    const ChunkMeshes m = mesher.Build(grid, {0, 0, 0});
    for (std::size_t q = 0; q < 6; ++q) {
        const glm::vec3 n = m.opaque.normals[4 * q];
        // THREE: top has its picture, bottom none (zero points), the four sides share `side`.
        const auto& expected = n.y > 0.5f    ? blocks[kStone].topUV
                               : n.y < -0.5f ? blocks[kStone].bottomUV
                                             : blocks[kStone].leftUV;
        // Each corner is pulled in towards the picture's middle by a quarter of one of its 16 texels,
        // never out of it (sampling the gutter draws lines along block edges).
        const glm::vec2 centre = (expected[0] + expected[1] + expected[2] + expected[3]) * 0.25f;
        for (std::size_t k = 0; k < 4; ++k) {
            const glm::vec2 uv = m.opaque.uv[4 * q + k];
            const glm::vec2 half = glm::abs(expected[k] - centre);
            EXPECT_NEAR(uv.x, expected[k].x + (centre.x - expected[k].x) / 32.0f, 1e-6f);
            EXPECT_NEAR(uv.y, expected[k].y + (centre.y - expected[k].y) / 32.0f, 1e-6f);
            EXPECT_LE(std::abs(uv.x - centre.x), half.x);
            EXPECT_LE(std::abs(uv.y - centre.y), half.y);
        }
    }
}

// Corner light of the quad on `normal` whose vertices lie on dot(p, normal) == offset, by vertex
// position; fails when there is no such quad.
struct LitQuad {
    std::array<glm::vec3, 4> positions;
    std::array<float, 4> light;
    std::array<std::uint32_t, 6> triangles; // relative to the quad's first vertex
};
std::optional<LitQuad> QuadAt(const engine::MeshData& mesh, glm::vec3 normal, glm::vec3 inside) {
    for (std::size_t q = 0; q < mesh.positions.size() / 4; ++q) {
        if (mesh.normals[4 * q] != normal)
            continue;
        glm::vec3 lo = mesh.positions[4 * q], hi = lo;
        for (std::size_t k = 1; k < 4; ++k) {
            lo = glm::min(lo, mesh.positions[4 * q + k]);
            hi = glm::max(hi, mesh.positions[4 * q + k]);
        }
        if (glm::any(glm::lessThan(inside, lo - 1e-4f)) || glm::any(glm::greaterThan(inside, hi + 1e-4f)))
            continue;
        LitQuad out;
        for (std::size_t k = 0; k < 4; ++k) {
            out.positions[k] = mesh.positions[4 * q + k];
            out.light[k] = mesh.colors[4 * q + k].r;
            EXPECT_EQ(mesh.colors[4 * q + k].a, 1.0f);
        }
        for (std::size_t i = 0; i < 6; ++i)
            out.triangles[i] = mesh.submeshes[0][6 * q + i] - static_cast<std::uint32_t>(4 * q);
        return out;
    }
    return std::nullopt;
}
float LightAt(const LitQuad& quad, glm::vec3 corner) {
    for (std::size_t k = 0; k < 4; ++k)
        if (glm::distance(quad.positions[k], corner) < 1e-4f)
            return quad.light[k];
    ADD_FAILURE() << "no vertex at the corner";
    return -1.0f;
}
// The two vertices both triangles share.
std::pair<std::uint32_t, std::uint32_t> Diagonal(const LitQuad& quad) {
    std::vector<std::uint32_t> shared;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::find(quad.triangles.begin() + 3, quad.triangles.end(), quad.triangles[i]) !=
            quad.triangles.end())
            shared.push_back(quad.triangles[i]);
    EXPECT_EQ(shared.size(), 2u);
    return {shared.at(0), shared.at(1)};
}

TEST_F(ChunkMesherTest, CubeCornersAreShadedByTheSolidCubesAroundThem) {
    // A floor at y = 0 with a wall cube standing on it at (4, 1, 4) and one at (6, 1, 4) and (6, 1, 5)
    // (an inner corner), and an open stretch of floor far from both.
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z)
            grid.Set({x, 0, z}, kStone);
    grid.Set({4, 1, 4}, kStone);
    grid.Set({6, 1, 4}, kStone);
    grid.Set({7, 1, 5}, kStone);
    const ChunkMeshes m = mesher.Build(grid, {0, 0, 0});
    ASSERT_EQ(m.opaque.colors.size(), m.opaque.positions.size());
    const glm::vec3 up{0, 1, 0};

    const auto open = QuadAt(m.opaque, up, {12.5f, 1.0f, 12.5f});
    ASSERT_TRUE(open);
    for (float l : open->light)
        EXPECT_EQ(l, 1.0f) << "nothing around: fully lit";

    // The floor cell in front of the wall cube's -x side: its two corners against the cube have one
    // side neighbour solid; the far corners are open.
    const auto beside = QuadAt(m.opaque, up, {3.5f, 1.0f, 4.5f});
    ASSERT_TRUE(beside);
    const float oneSide = LightAt(*beside, {4, 1, 4});
    EXPECT_LT(oneSide, 1.0f);
    EXPECT_EQ(LightAt(*beside, {4, 1, 5}), oneSide);
    EXPECT_EQ(LightAt(*beside, {3, 1, 4}), 1.0f);
    EXPECT_EQ(LightAt(*beside, {3, 1, 5}), 1.0f);

    // Diagonal to the cube only the corner cell is solid: one neighbour, as one side.
    const auto diagonal = QuadAt(m.opaque, up, {3.5f, 1.0f, 3.5f});
    ASSERT_TRUE(diagonal);
    EXPECT_EQ(LightAt(*diagonal, {4, 1, 4}), oneSide);
    EXPECT_EQ(LightAt(*diagonal, {3, 1, 3}), 1.0f);

    // In the inner corner between (6, 1, 4) and (7, 1, 5) both sides are solid: the darkest corner.
    const auto inner = QuadAt(m.opaque, up, {6.5f, 1.0f, 5.5f});
    ASSERT_TRUE(inner);
    const float both = LightAt(*inner, {7, 1, 5});
    EXPECT_LT(both, oneSide);
    EXPECT_GT(both, 0.0f);

    // The wall cube's own side faces are shaded at the bottom by the floor in front of them (the
    // cells below their front layer), open at the top.
    const auto wallSide = QuadAt(m.opaque, {-1, 0, 0}, {4.0f, 1.5f, 4.5f});
    ASSERT_TRUE(wallSide);
    EXPECT_LT(LightAt(*wallSide, {4, 1, 4}), 1.0f);
    EXPECT_EQ(LightAt(*wallSide, {4, 2, 4}), 1.0f);

    // Each quad is split along its brighter diagonal, keeping its winding.
    for (const auto& quad : {*beside, *diagonal, *inner, *wallSide}) {
        const auto [a, b] = Diagonal(quad);
        const std::uint32_t c = (a + 1) % 4 == b || (b + 1) % 4 == a ? 99u : (a + 1) % 4;
        ASSERT_NE(c, 99u) << "the shared edge is a diagonal";
        const std::uint32_t d = (c + 2) % 4;
        EXPECT_GE(quad.light[a] + quad.light[b], quad.light[c] + quad.light[d]);
    }
    ExpectOutwardWinding(m.opaque);
}

TEST_F(ChunkMesherTest, WaterAndPlantsAreNotShaded) {
    for (int x = 0; x < 4; ++x)
        grid.Set({x, 0, 0}, kStone);
    grid.Set({1, 1, 0}, kWater);
    grid.Set({2, 1, 0}, kFlower);
    grid.Set({0, 1, 1}, kStone);
    const ChunkMeshes m = mesher.Build(grid, {0, 0, 0});
    for (const engine::MeshData* mesh : {&m.water, &m.plants}) {
        ASSERT_FALSE(mesh->Empty());
        ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
        for (const glm::vec4& c : mesh->colors)
            EXPECT_EQ(c, glm::vec4(1.0f));
    }
}

TEST_F(ChunkMesherTest, OpaqueFacesAreGroupedBySideForTheRenderer) {
    grid.Set({3, 4, 5}, kStone);
    grid.Set({4, 4, 5}, kStone);
    grid.Set({8, 2, 2}, kStone);
    grid.Set({9, 3, 2}, kLeaves); // not opaque: no group of its own
    ChunkMeshes m = mesher.Build(grid, {0, 0, 0});
    const auto& groups = m.opaque.faceGroups;
    ASSERT_EQ(groups.size(), 6u);
    std::uint32_t next = 0;
    for (const engine::FaceGroup& g : groups) {
        EXPECT_EQ(g.firstIndex, next) << "groups follow each other over the whole index list";
        next += g.indexCount;
        for (std::uint32_t i = g.firstIndex; i < g.firstIndex + g.indexCount; ++i)
            ASSERT_EQ(m.opaque.normals[m.opaque.submeshes[0][i]], g.normal);
    }
    EXPECT_EQ(next, m.opaque.submeshes[0].size());
    ExpectOutwardWinding(m.opaque);

    // Rebuilt empty, the groups go too.
    grid = BlockGrid({32, 16, 16});
    mesher.Build(grid, {0, 0, 0}, m);
    EXPECT_TRUE(m.opaque.faceGroups.empty());
}

TEST_F(ChunkMesherTest, FacesBetweenSolidCubesAreLeftOutAlsoAcrossChunkBorders) {
    grid.Set({15, 2, 2}, kStone); // last column of chunk 0
    grid.Set({16, 2, 2}, kStone); // first column of chunk 1
    grid.Set({15, 3, 2}, kStone); // on top, same chunk
    const ChunkMeshes left = mesher.Build(grid, {0, 0, 0});
    const ChunkMeshes right = mesher.Build(grid, {1, 0, 0});
    EXPECT_EQ(Quads(left.opaque), 9u); // 12 minus the shared top/bottom pair minus the border face
    EXPECT_EQ(QuadsOnPlane(left.opaque, {1, 0, 0}, 16.0f), 1u); // only the upper block's face
    EXPECT_EQ(Quads(right.opaque), 5u);
    EXPECT_EQ(QuadsOnPlane(right.opaque, {-1, 0, 0}, -0.0f), 0u);
    EXPECT_EQ(right.origin, glm::vec3(16, 0, 0));
}

TEST_F(ChunkMesherTest, SeeThroughNeighboursKeepTheCubeFace) {
    grid.Set({5, 5, 5}, kStone);
    grid.Set({6, 5, 5}, kWater);
    grid.Set({4, 5, 5}, kFlower);
    grid.Set({5, 6, 5}, kLeaves);
    grid.Set({5, 4, 5}, kCustom);
    const ChunkMeshes m = mesher.Build(grid, {0, 0, 0});
    // Stone keeps all six faces; the statue is not built here and hides nothing because it is not
    // a cube. The leaves (a cube, not solid) lose only their bottom face, which rests on the stone.
    EXPECT_EQ(QuadsOnPlane(m.opaque, {1, 0, 0}, 6.0f), 1u);
    EXPECT_EQ(QuadsOnPlane(m.opaque, {-1, 0, 0}, -5.0f), 1u);
    EXPECT_EQ(QuadsOnPlane(m.opaque, {0, 1, 0}, 6.0f), 1u);
    EXPECT_EQ(QuadsOnPlane(m.opaque, {0, -1, 0}, -5.0f), 1u);
    EXPECT_EQ(Quads(m.opaque), 6u);
    EXPECT_EQ(Quads(m.plants), 4u + 5u);
}

TEST_F(ChunkMesherTest, WaterKeepsItsSurfaceAndTheWallsFacingAir) {
    // A 2 x 2 pool one block deep on a stone floor, with a second layer of water in one corner.
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z) {
            grid.Set({x, 0, z}, kStone);
            grid.Set({x, 1, z}, (x == 1 || x == 2) && (z == 1 || z == 2) ? kWater : kStone);
        }
    grid.Set({1, 2, 1}, kWater);
    const ChunkMeshes m = mesher.Build(grid, {0, 0, 0});
    // Surfaces 0.1 below the block tops: three at y 1.9 and the upper block's at 2.9.
    EXPECT_EQ(QuadsOnPlane(m.water, {0, 1, 0}, 1.9f), 3u);
    EXPECT_EQ(QuadsOnPlane(m.water, {0, 1, 0}, 2.9f), 1u);
    // Only the upper block has walls (against air); nothing faces the floor or the other water.
    EXPECT_EQ(Quads(m.water), 4u + 4u);
    ExpectOutwardWinding(m.water);
    // The stone around the pool keeps the faces that look into the water.
    EXPECT_EQ(QuadsOnPlane(m.opaque, {1, 0, 0}, 1.0f), 2u);
    EXPECT_EQ(QuadsOnPlane(m.opaque, {0, 1, 0}, 1.0f), 4u); // the floor under the water
}

TEST_F(ChunkMesherTest, PlantsAreTwoCrossedDoubleSidedQuadsNeverCulled) {
    grid.Set({8, 8, 8}, kFlower);
    for (const auto& d : {glm::ivec3{1, 0, 0}, glm::ivec3{-1, 0, 0}, glm::ivec3{0, 1, 0},
                          glm::ivec3{0, -1, 0}, glm::ivec3{0, 0, 1}, glm::ivec3{0, 0, -1}})
        grid.Set(glm::ivec3{8, 8, 8} + d, kStone);
    const ChunkMeshes m = mesher.Build(grid, {0, 0, 0});
    EXPECT_EQ(Quads(m.plants), 4u);
    EXPECT_EQ(QuadsOnPlane(m.plants, {1, 0, 0}, 8.5f), 1u);
    EXPECT_EQ(QuadsOnPlane(m.plants, {-1, 0, 0}, -8.5f), 1u);
    EXPECT_EQ(QuadsOnPlane(m.plants, {0, 0, 1}, 8.5f), 1u);
    EXPECT_EQ(QuadsOnPlane(m.plants, {0, 0, -1}, -8.5f), 1u);
    ExpectOutwardWinding(m.plants);
}

TEST_F(ChunkMesherTest, UnknownIndicesAndEmptyChunksGiveNothing) {
    grid.Set({1, 1, 1}, 200);
    EXPECT_TRUE(mesher.Build(grid, {0, 0, 0}).Empty());
    grid.Set({20, 1, 1}, kStone);
    const auto all = mesher.BuildAll(grid);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].chunk, glm::ivec3(1, 0, 0));
    EXPECT_TRUE(mesher.Build(grid, {5, 5, 5}).Empty());
}
