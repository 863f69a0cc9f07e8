#pragma once
// The two sides of a team match. Only TeamMatch uses teams; in every other mode every character is
// None. The value travels in a character's spawn record (one byte).

#include "game/data/EnumText.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

enum class PlayerTeam : std::uint8_t { None = 0, Blue = 1, Red = 2 };

template <> struct EnumText<PlayerTeam> {
    static constexpr std::array<std::string_view, 3> names{"None", "Blue", "Red"};
};

} // namespace game
