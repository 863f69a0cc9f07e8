#pragma once
// Which face table builds a block's geometry.

#include <cstdint>

namespace game {

enum class BlockMesh : std::uint8_t {
    CUBE = 0,
    PLANT = 1,
    WATER = 2,
    CUSTOM = 3, // built elsewhere; the chunk mesher leaves it out
};

} // namespace game
