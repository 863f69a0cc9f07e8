#include "game/blocks/ChunkMesher.h"

#include "game/blocks/BlockSpace.h"
#include "game/blocks/FaceUtil.h"

#include <bit>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace game {

namespace {

constexpr int kPadded = ChunkMesher::kChunkSize + 2;

constexpr std::array<std::uint8_t, 64> kBitCount = [] {
    std::array<std::uint8_t, 64> counts{};
    for (unsigned i = 0; i < 64; ++i)
        counts[i] = static_cast<std::uint8_t>((i & 1) + ((i >> 1) & 1) + ((i >> 2) & 1) + ((i >> 3) & 1) +
                                              ((i >> 4) & 1) + ((i >> 5) & 1));
    return counts;
}();

// How dark a vertex is by how many of its three neighbouring cells in front of the face are solid
// cubes (both sides solid counts as the fullest corner): index 3 is open.
constexpr std::array<float, 4> kOcclusionLight{0.5f, 0.67f, 0.83f, 1.0f};
constexpr std::array<float, 4> kOpen{1.0f, 1.0f, 1.0f, 1.0f};

// A face ready to be stamped: vertices relative to the cell's minimum corner.
struct FaceTemplate {
    std::array<glm::vec3, 4> vertices;
    glm::vec3 normal;
    std::array<std::uint32_t, 6> order;
    int side;
    // For each vertex, the three cells in front of the face that shade it (side, side, corner), as
    // steps in the padded flag grid from the cell itself.
    std::array<std::array<int, 3>, 4> occluders;
};

int PaddedStep(glm::ivec3 d) {
    return (d.y * kPadded + d.z) * kPadded + d.x;
}

template <std::size_t N> std::array<FaceTemplate, N> MakeTemplates(const std::array<FaceEntity, N>& faces) {
    std::array<FaceTemplate, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto v = faces[i].Vertices();
        const glm::ivec3 n = glm::ivec3(glm::round(faces[i].transparent));
        for (std::size_t k = 0; k < 4; ++k) {
            out[i].vertices[k] = v[k] + 0.5f;
            // The two axes along the face, each towards the side of the cell this corner is on.
            glm::ivec3 along[2]{};
            int found = 0;
            for (int axis = 0; axis < 3 && found < 2; ++axis)
                if (n[axis] == 0)
                    along[found++][axis] = out[i].vertices[k][axis] > 0.5f ? 1 : -1;
            out[i].occluders[k] = {PaddedStep(n + along[0]), PaddedStep(n + along[1]),
                                   PaddedStep(n + along[0] + along[1])};
        }
        out[i].normal = faces[i].transparent;
        out[i].order = FaceEntity::TriangleOrder(faces[i].flip);
        out[i].side = static_cast<int>(faces[i].side);
    }
    return out;
}

// The light of each corner of a cube face from the solid cubes around it; `flags` is the padded
// grid at the cell (bit 0: solid cube).
std::array<float, 4> CornerLight(const FaceTemplate& face, const std::uint8_t* flags) {
    std::array<float, 4> light{};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& o = face.occluders[k];
        const int side1 = flags[o[0]] & 1, side2 = flags[o[1]] & 1, corner = flags[o[2]] & 1;
        const int open = side1 != 0 && side2 != 0 ? 0 : 3 - (side1 + side2 + corner);
        light[k] = kOcclusionLight[static_cast<std::size_t>(open)];
    }
    return light;
}

// Appends quads to a mesh whose arrays have been grown once to their final size.
class QuadWriter {
public:
    QuadWriter() = default;
    // Sizes the arrays to exactly `quads` quads; resizing in place keeps a rebuilt chunk from
    // constructing its vertices again.
    // Writes from quad `first` on, into arrays already sized.
    QuadWriter(engine::MeshData& mesh, std::size_t first, bool) {
        m_positions = mesh.positions.data() + 4 * first;
        m_normals = mesh.normals.data() + 4 * first;
        m_uv = mesh.uv.data() + 4 * first;
        m_colors = mesh.colors.data() + 4 * first;
        m_indices = mesh.submeshes[0].data() + 6 * first;
        m_next = static_cast<std::uint32_t>(4 * first);
    }
    QuadWriter(engine::MeshData& mesh, std::size_t quads) {
        mesh.positions.resize(4 * quads);
        mesh.normals.resize(4 * quads);
        mesh.uv.resize(4 * quads);
        mesh.colors.resize(4 * quads);
        mesh.submeshes.resize(1);
        mesh.submeshes[0].resize(6 * quads);
        m_positions = mesh.positions.data();
        m_normals = mesh.normals.data();
        m_uv = mesh.uv.data();
        m_colors = mesh.colors.data();
        m_indices = mesh.submeshes[0].data();
    }

    // `light` darkens each corner (ambient occlusion; 1 is open). The quad is split along the
    // brighter diagonal, so a dark corner shades one triangle's corner instead of spreading along the
    // seam between them.
    void Write(const FaceTemplate& face, glm::vec3 base, const BlockData::FaceUV& uv,
               const std::array<float, 4>& light) {
        for (std::size_t k = 0; k < 4; ++k) {
            *m_positions++ = base + face.vertices[k];
            *m_normals++ = face.normal;
            *m_uv++ = uv[k];
            *m_colors++ = glm::vec4(light[k], light[k], light[k], 1.0f);
        }
        // The table's triangles share the diagonal 0-2; turning the quad's corners by one moves it to
        // 1-3 with the same winding.
        const std::uint32_t turn = light[1] + light[3] > light[0] + light[2] ? 1 : 0;
        for (auto i : face.order)
            *m_indices++ = m_next + ((i + turn) & 3u);
        m_next += 4;
    }

private:
    glm::vec3* m_positions = nullptr;
    glm::vec3* m_normals = nullptr;
    glm::vec2* m_uv = nullptr;
    glm::vec4* m_colors = nullptr;
    std::uint32_t* m_indices = nullptr;
    std::uint32_t m_next = 0;
};

// A face's picture pulled in by a quarter of a texel of a 16-pixel tile on every side: at a
// distance, sampling exactly on the tile's edge would pick the atlas's gutter and draw a line along
// every block edge.
BlockData::FaceUV Inset(BlockData::FaceUV uv) {
    const glm::vec2 centre = (uv[0] + uv[1] + uv[2] + uv[3]) * 0.25f;
    for (glm::vec2& corner : uv)
        corner += (centre - corner) * (2.0f / 64.0f);
    return uv;
}

void Reset(engine::MeshData& mesh, std::string name) {
    mesh.name = std::move(name);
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
            kind.uv[static_cast<std::size_t>(side)] = Inset(block.GetUV(side));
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
    if (!any) {
        for (auto* mesh : {&out.opaque, &out.water, &out.plants})
            QuadWriter(*mesh, 0);
        out.opaque.faceGroups.clear();
        return;
    }

    // First pass: which faces of each cell are seen, and how many quads each mesh gets.
    constexpr std::array<int, 6> kNeighbourStep{
        -1, 1, -kPadded, kPadded, -kPadded * kPadded, kPadded * kPadded};
    std::array<std::uint8_t, kChunkSize * kChunkSize * kChunkSize> visible{};
    std::array<std::size_t, 3> quads{};
    std::array<std::size_t, 6> opaqueBySide{}; // cube faces of the opaque mesh, by side
    for (int y = 0; y < kChunkSize; ++y)
        for (int z = 0; z < kChunkSize; ++z)
            for (int x = 0; x < kChunkSize; ++x) {
                const auto i = static_cast<std::size_t>((y * kChunkSize + z) * kChunkSize + x);
                const Kind& kind = m_kinds[cells[i]];
                if (kind.shape == Shape::None)
                    continue;
                std::uint8_t mask = 0;
                if (kind.shape == Shape::Plant) {
                    mask = 0x0f;
                } else {
                    // Cubes hide behind solid cubes; water also behind water.
                    const std::uint8_t hiders = kind.shape == Shape::Water ? 3 : 1;
                    const int at = ((y + 1) * kPadded + (z + 1)) * kPadded + (x + 1);
                    for (std::size_t side = 0; side < 6; ++side)
                        if (!(flags[static_cast<std::size_t>(at + kNeighbourStep[side])] & hiders))
                            mask = static_cast<std::uint8_t>(mask | (1u << side));
                }
                visible[i] = mask;
                quads[static_cast<std::size_t>(kind.target)] += kBitCount[mask];
                if (kind.target == Target::Opaque)
                    for (std::size_t side = 0; side < 6; ++side)
                        opaqueBySide[side] += (mask >> side) & 1u;
            }

    engine::MeshData* targets[3] = {&out.opaque, &out.water, &out.plants};
    std::array<QuadWriter, 3> writers;
    for (std::size_t t = 0; t < 3; ++t)
        writers[t] = QuadWriter(*targets[t], quads[t]);
    // The opaque mesh is written side by side (its face groups), so the renderer can leave out the
    // sides that face away from the camera.
    std::array<QuadWriter, 6> opaqueWriters;
    out.opaque.faceGroups.clear();
    std::size_t first = 0;
    for (std::size_t side = 0; side < 6; ++side) {
        opaqueWriters[side] = QuadWriter(out.opaque, first, true);
        if (opaqueBySide[side] > 0)
            out.opaque.faceGroups.push_back({cubeFaces[side].normal, static_cast<std::uint32_t>(6 * first),
                                             static_cast<std::uint32_t>(6 * opaqueBySide[side])});
        first += opaqueBySide[side];
    }

    for (int y = 0; y < kChunkSize; ++y)
        for (int z = 0; z < kChunkSize; ++z)
            for (int x = 0; x < kChunkSize; ++x) {
                const auto i = static_cast<std::size_t>((y * kChunkSize + z) * kChunkSize + x);
                const std::uint8_t mask = visible[i];
                if (!mask)
                    continue;
                const Kind& kind = m_kinds[cells[i]];
                QuadWriter& writer = writers[static_cast<std::size_t>(kind.target)];
                const glm::vec3 cellMin{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
                const FaceTemplate* faces = kind.shape == Shape::Plant   ? plantFaces.data()
                                            : kind.shape == Shape::Water ? waterFaces.data()
                                                                         : cubeFaces.data();
                const std::size_t count = kind.shape == Shape::Plant ? plantFaces.size() : cubeFaces.size();
                const std::uint8_t* at =
                    &flags[static_cast<std::size_t>(((y + 1) * kPadded + (z + 1)) * kPadded + (x + 1))];
                for (std::size_t f = 0; f < count; ++f)
                    if (mask & (1u << f)) {
                        const std::array<float, 4> light =
                            kind.shape == Shape::Cube ? CornerLight(faces[f], at) : kOpen;
                        QuadWriter& w = kind.target == Target::Opaque
                                            ? opaqueWriters[static_cast<std::size_t>(faces[f].side)]
                                            : writer;
                        w.Write(faces[f], cellMin, kind.uv[static_cast<std::size_t>(faces[f].side)], light);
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
