#pragma once
// Conversions between world positions, block cells and chunks. Cell (x, y, z) spans
// [x, x + 1) x [y, y + 1) x [z, z + 1) in world units; chunk (i, j, k) holds the cells
// [16 i, 16 i + 16) and so on, and its mesh is built relative to its origin (16 i, 16 j, 16 k).

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace game {

class BlockSpace {
public:
    static constexpr int kChunkSize = 16;

    static glm::ivec3 WorldToCell(glm::vec3 world) { return glm::ivec3(glm::floor(world)); }
    static glm::vec3 CellCenter(glm::ivec3 cell) { return glm::vec3(cell) + 0.5f; }
    static glm::vec3 CellMin(glm::ivec3 cell) { return glm::vec3(cell); }

    static glm::ivec3 CellToChunk(glm::ivec3 cell) {
        return {FloorDiv(cell.x), FloorDiv(cell.y), FloorDiv(cell.z)};
    }
    static glm::vec3 ChunkOrigin(glm::ivec3 chunk) { return glm::vec3(chunk * kChunkSize); }

private:
    static int FloorDiv(int v) { return v >= 0 ? v / kChunkSize : -((-v + kChunkSize - 1) / kChunkSize); }
};

} // namespace game
