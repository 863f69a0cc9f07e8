/*
 * Computes the experience step in 64 bits: level 2 needs 300, and from level 21474836 on the
 * result stays at the 32-bit maximum.
 */
#include "game/data/ExpCalc.h"

#include <algorithm>
#include <limits>

namespace game {

int32_t ExpCalc::GetNextExp(int32_t level) {
    const int64_t need = (static_cast<int64_t>(level) + 1) * grow;
    return static_cast<int32_t>(
        std::clamp<int64_t>(need, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace game
