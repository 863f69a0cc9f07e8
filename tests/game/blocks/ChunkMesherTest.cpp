#include "game/blocks/ChunkMesher.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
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
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(m.opaque.uv[4 * q + k], expected[k]);
    }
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
