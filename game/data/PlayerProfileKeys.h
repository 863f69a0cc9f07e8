#pragma once
// Profile keys of the key-value store that the catalogue's items and the currencies read and
// write: the equipped skin (skin index within its category, and the category index; -1 and -1
// mean none; direct access, flushed) and the highest gold balance ever held (cached access).
// The player profile owns these keys; the names and defaults here are the same.

#include <cstdint>
#include <string_view>

namespace game {

struct PlayerProfileKeys {
    static constexpr std::string_view PlayerSkinKey = "PLAYER_SKIN_KEY";
    static constexpr std::string_view PlayerSkinTypeKey = "PLAYER_SKIN_TYPE_KEY";
    static constexpr std::string_view PlayerMaxMoneyKey = "Player Max Money Key";

    static constexpr int32_t kDefaultSkinIndex = 1;
    static constexpr int32_t kDefaultSkinType = 0;
    static constexpr int32_t kNoSkin = -1;
};

} // namespace game
