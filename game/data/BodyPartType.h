#pragma once
// The four body parts a hit can land on and an armour piece can cover. 32-bit values, carried in
// remote calls and store keys by name ("PLAYER_ARMOR_KEY_Head").

#include "game/data/EnumText.h"

#include <cstdint>

namespace game {

enum class BodyPartType : int32_t { Head = 0, Torso = 1, Hand = 2, Leg = 3 };

template <> struct EnumText<BodyPartType> {
    static constexpr std::array<std::string_view, 4> names{"Head", "Torso", "Hand", "Leg"};
};

} // namespace game
