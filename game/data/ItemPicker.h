#pragma once
// Picking items out of a catalogue list: uniformly at random, or by a bot's level.

#include <cstddef>

namespace game {

class ItemPicker {
public:
    // A uniform index in [0, count); 0 for an empty list.
    static std::size_t RandomIndex(std::size_t count);
    // `level` clamped into [0, count - 1]; 0 for an empty list.
    static std::size_t LevelIndex(int level, std::size_t count);
};

} // namespace game
