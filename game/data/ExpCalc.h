#pragma once
// Experience needed per level.

#include <cstdint>

namespace game {

class ExpCalc {
public:
    static constexpr int32_t grow = 100;

    // The experience needed to leave `level`: (level + 1) * grow, bounded to the 32-bit range.
    static int32_t GetNextExp(int32_t level);
};

} // namespace game
