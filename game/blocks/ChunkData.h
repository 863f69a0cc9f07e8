#pragma once
// One chunk's block contents: its grid coordinates and one byte per block.

#include <cstdint>
#include <vector>

namespace game {

struct ChunkData {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::vector<std::uint8_t> data;
};

} // namespace game
