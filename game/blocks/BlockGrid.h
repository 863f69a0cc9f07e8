#pragma once
// A box of block cells. Each cell holds the index of a block definition (0 = air). Cell (x, y, z)
// is the unit cube from (x, y, z) to (x + 1, y + 1, z + 1) in world space, centred on
// (x + 0.5, y + 0.5, z + 0.5); y is up. Reading outside the box gives air.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace game {

class BlockGrid {
public:
    static constexpr int kMaxSide = 1024;
    static constexpr long long kMaxCells = 16ll << 20;

    BlockGrid() = default;
    // Sizes are clamped to [0, kMaxSide]; a box over kMaxCells cells is left empty.
    explicit BlockGrid(glm::ivec3 size);

    glm::ivec3 Size() const { return m_size; }
    bool Contains(glm::ivec3 cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.z >= 0 && cell.x < m_size.x && cell.y < m_size.y &&
               cell.z < m_size.z;
    }
    std::uint8_t Get(glm::ivec3 cell) const { return Contains(cell) ? m_cells[Index(cell)] : 0; }
    // Ignored outside the box.
    void Set(glm::ivec3 cell, std::uint8_t block) {
        if (Contains(cell))
            m_cells[Index(cell)] = block;
    }

    // Chunks of `chunkSize` cells needed to cover the box, per axis.
    glm::ivec3 ChunkCount(int chunkSize) const;

    const std::vector<std::uint8_t>& Cells() const { return m_cells; }

private:
    std::size_t Index(glm::ivec3 c) const {
        return (static_cast<std::size_t>(c.y) * static_cast<std::size_t>(m_size.z) +
                static_cast<std::size_t>(c.z)) *
                   static_cast<std::size_t>(m_size.x) +
               static_cast<std::size_t>(c.x);
    }

    glm::ivec3 m_size{0};
    std::vector<std::uint8_t> m_cells;
};

} // namespace game
