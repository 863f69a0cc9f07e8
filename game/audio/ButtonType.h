#pragma once
// The interface sounds of the buttons, by kind.

#include <cstdint>

namespace game {

enum class ButtonType : int32_t {
    clickButton = 0,
    battleButton = 1,
    buyButton = 2,
    equipButton = 3,
    purchaseButton = 4,
};

} // namespace game
