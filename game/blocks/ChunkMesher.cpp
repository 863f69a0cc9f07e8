#include "game/blocks/ChunkMesher.h"

#include "game/blocks/BlockSpace.h"
#include "game/blocks/FaceUtil.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr int kPadded = ChunkMesher::kChunkSize + 2;

// A face ready to be stamped: vertices relative to the cell's minimum corner.
struct FaceTemplate {
    std::array<glm::vec3, 4> vertices;
    glm::vec3 normal;
    std::array<std::uint32_t, 6> order;
    int side;
};

template <std::size_t N> std::array<FaceTemplate, N> MakeTemplates(const std::array<FaceEntity, N>& faces) {
    std::array<FaceTemplate, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto v = faces[i].Vertices();
        for (int k = 0; k < 4; ++k)
            out[i].vertices[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)] + 0.5f;
        out[i].normal = faces[i].transparent;
        out[i].order = FaceEntity::TriangleOrder(faces[i].flip);
        out[i].side = static_cast<int>(faces[i].side);
    }
    return out;
}

void Emit(engine::MeshData& mesh, const FaceTemplate& face, glm::vec3 base, const BlockData::FaceUV& uv) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int k = 0; k < 4; ++k) {
        mesh.positions.push_back(base + face.vertices[static_cast<std::size_t>(k)]);
        mesh.normals.push_back(face.normal);
        mesh.uv.push_back(uv[static_cast<std::size_t>(k)]);
    }
    auto& indices = mesh.submeshes[0];
    for (auto i : face.order)
        indices.push_back(first + i);
}

void Reset(engine::MeshData& mesh, std::string name) {
    mesh.name = std::move(name);
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.colors.clear();
    mesh.submeshes.resize(1);
    mesh.submeshes[0].clear();
}

} // namespace

ChunkMesher::ChunkMesher(const std::vector<BlockData>& blocks) {
    for (std::size_t i = 0; i < blocks.size() && i < m_kinds.size(); ++i) {
        const auto& block = blocks[i];
        Kind& kind = m_kinds[i];
        if (block.type == BlockType::AIR)
            continue;
        switch (block.mesh) {
        case BlockMesh::CUBE:
            kind.shape = Shape::Cube;
            break;
        case BlockMesh::WATER:
            kind.shape = Shape::Water;
            break;
        case BlockMesh::PLANT:
            kind.shape = Shape::Plant;
            break;
        case BlockMesh::CUSTOM:
        default:
            kind.shape = Shape::None;
            break;
        }
        kind.target = block.type == BlockType::SOLID   ? Target::Opaque
                      : block.type == BlockType::WATER ? Target::Water
                                                       : Target::Plants;
        kind.solidCube = block.IsSolidCube();
        kind.water = block.type == BlockType::WATER;
        for (auto side : FaceEntity::BlockSides)
            kind.uv[static_cast<std::size_t>(side)] = block.GetUV(side);
    }
    m_kinds[0] = Kind{};
}

void ChunkMesher::Build(const BlockGrid& grid, glm::ivec3 chunk, ChunkMeshes& out) const {
    static const auto cubeFaces = MakeTemplates(FaceUtil::facesBlock());
    static const auto waterFaces = MakeTemplates(FaceUtil::facesWater());
    static const auto plantFaces = MakeTemplates(FaceUtil::facesPlant());

    out.chunk = chunk;
    out.origin = BlockSpace::ChunkOrigin(chunk);
    const std::string name = fmt::format("Chunk {}_{}_{}", chunk.x, chunk.y, chunk.z);
    Reset(out.opaque, name + " opaque");
    Reset(out.water, name + " water");
    Reset(out.plants, name + " plants");

    // The chunk's cells with a one-cell border from the neighbouring chunks: bit 0 solid cube, bit 1 water.
    std::array<std::uint8_t, kPadded * kPadded * kPadded> flags{};
    std::array<std::uint8_t, kChunkSize * kChunkSize * kChunkSize> cells{};
    const glm::ivec3 base = chunk * kChunkSize;
    bool any = false;
    for (int y = -1; y <= kChunkSize; ++y)
        for (int z = -1; z <= kChunkSize; ++z)
            for (int x = -1; x <= kChunkSize; ++x) {
                const std::uint8_t block = grid.Get(base + glm::ivec3{x, y, z});
                const Kind& kind = m_kinds[block];
                flags[static_cast<std::size_t>(((y + 1) * kPadded + (z + 1)) * kPadded + (x + 1))] =
                    static_cast<std::uint8_t>((kind.solidCube ? 1 : 0) | (kind.water ? 2 : 0));
                if (x >= 0 && y >= 0 && z >= 0 && x < kChunkSize && y < kChunkSize && z < kChunkSize) {
                    cells[static_cast<std::size_t>((y * kChunkSize + z) * kChunkSize + x)] = block;
                    any = any || kind.shape != Shape::None;
                }
            }
    if (!any)
        return;

    constexpr std::array<int, 6> kNeighbourStep{
        -1, 1, -kPadded, kPadded, -kPadded * kPadded, kPadded * kPadded};
    engine::MeshData* targets[3] = {&out.opaque, &out.water, &out.plants};
    for (int y = 0; y < kChunkSize; ++y)
        for (int z = 0; z < kChunkSize; ++z)
            for (int x = 0; x < kChunkSize; ++x) {
                const Kind& kind =
                    m_kinds[cells[static_cast<std::size_t>((y * kChunkSize + z) * kChunkSize + x)]];
                if (kind.shape == Shape::None)
                    continue;
                engine::MeshData& mesh = *targets[static_cast<int>(kind.target)];
                const glm::vec3 cellMin{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
                const int at = ((y + 1) * kPadded + (z + 1)) * kPadded + (x + 1);
                switch (kind.shape) {
                case Shape::Cube:
                    for (const auto& face : cubeFaces) {
                        const auto side = static_cast<std::size_t>(face.side);
                        if (flags[static_cast<std::size_t>(at + kNeighbourStep[side])] & 1)
                            continue;
                        Emit(mesh, face, cellMin, kind.uv[side]);
                    }
                    break;
                case Shape::Water:
                    for (const auto& face : waterFaces) {
                        const auto side = static_cast<std::size_t>(face.side);
                        if (flags[static_cast<std::size_t>(at + kNeighbourStep[side])] & 3)
                            continue;
                        Emit(mesh, face, cellMin, kind.uv[side]);
                    }
                    break;
                case Shape::Plant:
                    for (const auto& face : plantFaces)
                        Emit(mesh, face, cellMin, kind.uv[static_cast<std::size_t>(face.side)]);
                    break;
                case Shape::None:
                    break;
                }
            }
}

ChunkMeshes ChunkMesher::Build(const BlockGrid& grid, glm::ivec3 chunk) const {
    ChunkMeshes out;
    Build(grid, chunk, out);
    return out;
}

std::vector<ChunkMeshes> ChunkMesher::BuildAll(const BlockGrid& grid) const {
    std::vector<ChunkMeshes> all;
    const glm::ivec3 count = grid.ChunkCount(kChunkSize);
    for (int y = 0; y < count.y; ++y)
        for (int z = 0; z < count.z; ++z)
            for (int x = 0; x < count.x; ++x) {
                ChunkMeshes meshes = Build(grid, {x, y, z});
                if (!meshes.Empty())
                    all.push_back(std::move(meshes));
            }
    return all;
}

} // namespace game
