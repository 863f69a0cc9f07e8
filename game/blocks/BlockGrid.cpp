/*
 * Holds the box's size within its limits and counts the chunks that cover it.
 */
#include "game/blocks/BlockGrid.h"

#include <glm/common.hpp>

namespace game {

BlockGrid::BlockGrid(glm::ivec3 size) {
    size = glm::clamp(size, glm::ivec3(0), glm::ivec3(kMaxSide));
    const long long cells = static_cast<long long>(size.x) * size.y * size.z;
    if (cells > kMaxCells)
        return;
    m_size = size;
    m_cells.assign(static_cast<std::size_t>(cells), 0);
}

glm::ivec3 BlockGrid::ChunkCount(int chunkSize) const {
    if (chunkSize <= 0)
        return glm::ivec3(0);
    // Rounds up per axis: 17 cells in chunks of 16 give 32 / 16 = 2.
    return (m_size + chunkSize - 1) / chunkSize;
}

} // namespace game
