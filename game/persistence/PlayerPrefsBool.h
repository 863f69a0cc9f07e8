#pragma once
// Bool values in the key-value store without cache and without flush (stored as 1 or 0).

#include <string_view>

namespace game {

class PlayerPrefsBool {
public:
    // The stored integer is non-zero; an absent key reads as false.
    static bool GetBool(std::string_view key);
    // The stored integer is non-zero; an absent key gives defaultValue.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
};

} // namespace game
