#pragma once
// Builds the meshes of one 16 x 16 x 16 chunk of a block grid from the shared face tables.
//
// Geometry follows each definition's `mesh`: CUBE blocks use FaceUtil::facesBlock and leave out a face
// whose neighbour on that side is a solid cube (also across chunk borders); WATER blocks use
// facesWater and leave out faces against water or solid cubes, so only the surface (0.1 below the
// block top) and the walls facing air remain; PLANT blocks use all four facesPlant quads; CUSTOM
// blocks are not built here.
// The mesh a block lands in follows its `type`: SOLID in `opaque` (also the collision mesh), WATER in
// `water` (drawn transparent), PLANT and LEAF in `plants` (drawn alpha-cut). Water and plants are not
// solid.
// Positions are relative to the chunk origin (BlockSpace::ChunkOrigin); texture coordinates come from
// the definitions' UV arrays (pulled in by a quarter texel of a 16-pixel picture), normals from the
// tables. Vertex colours carry baked ambient occlusion on cube faces: each corner is darkened by the
// solid cubes among the three cells in front of the face around it (two sides and the diagonal), and
// each quad is split along its brighter diagonal; water and plants are white. The opaque mesh is
// written side by side, one engine::FaceGroup per side.

#include "engine/render/MeshData.h"
#include "game/blocks/BlockData.h"
#include "game/blocks/BlockGrid.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace game {

struct ChunkMeshes {
    glm::ivec3 chunk{0};
    glm::vec3 origin{0.0f};
    engine::MeshData opaque;
    engine::MeshData water;
    engine::MeshData plants;

    bool Empty() const { return opaque.Empty() && water.Empty() && plants.Empty(); }
};

class ChunkMesher {
public:
    static constexpr int kChunkSize = 16;

    // Keeps what it needs of the definitions; grid cells beyond the list count as air.
    explicit ChunkMesher(const std::vector<BlockData>& blocks);

    // Rebuilds `out` for `chunk`, reusing its buffers.
    void Build(const BlockGrid& grid, glm::ivec3 chunk, ChunkMeshes& out) const;
    ChunkMeshes Build(const BlockGrid& grid, glm::ivec3 chunk) const;
    // Every chunk of the grid that holds any geometry.
    std::vector<ChunkMeshes> BuildAll(const BlockGrid& grid) const;

private:
    enum class Shape : std::uint8_t { None, Cube, Water, Plant };
    enum class Target : std::uint8_t { Opaque, Water, Plants };
    struct Kind {
        Shape shape = Shape::None;
        Target target = Target::Opaque;
        bool solidCube = false;
        bool water = false;
        std::array<BlockData::FaceUV, 6> uv{}; // by BlockSide
    };

    std::array<Kind, 256> m_kinds{};
};

} // namespace game
