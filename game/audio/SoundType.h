#pragma once
// The weapon sounds a weapon record carries, by kind.

#include <cstdint>

namespace game {

enum class SoundType : int32_t {
    Attack = 0,
    ChangeWeapon = 1,
    ClipOut = 2,
    ClipIn = 3,
    Empty = 4,
    Zoom = 5,
};

} // namespace game
