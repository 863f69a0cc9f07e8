/*
 * Turns a list size into an index; callers must still check for an empty list, where 0 is no valid
 * index.
 */
#include "game/data/ItemPicker.h"

#include <random>

namespace game {

std::size_t ItemPicker::RandomIndex(std::size_t count) {
    if (count == 0)
        return 0;
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

std::size_t ItemPicker::LevelIndex(int level, std::size_t count) {
    if (count == 0 || level <= 0)
        return 0;
    const auto index = static_cast<std::size_t>(level);
    // With 5 items, level 3 gives 3 and level 9 gives 4.
    return index < count ? index : count - 1;
}

} // namespace game
