#pragma once
// The kinds of blocks. LEAF shares PLANT's value: leaves and plants are one kind (see-through,
// not solid, drawn alpha-cut); there is no value 4.

#include <cstdint>

namespace game {

enum class BlockType : std::uint8_t {
    AIR = 0,
    SOLID = 1,
    WATER = 2,
    PLANT = 3,
    LEAF = 3,
};

} // namespace game
