#pragma once
// A stable 32-bit hash of a text (FNV-1a over its bytes), the same on every run and platform:
// quests and achievements are known by the hash of their description, written into store keys in
// signed decimal ("Completed Quest Data Key-77").

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class TextHash {
public:
    static constexpr uint32_t Fnv1a32(std::string_view text) {
        uint32_t hash = 2166136261u;
        for (char c : text) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return hash;
    }
    // The same bits read as a signed number.
    static constexpr int32_t Signed(std::string_view text) { return static_cast<int32_t>(Fnv1a32(text)); }
    static std::string SignedDecimal(std::string_view text) { return std::to_string(Signed(text)); }
};

} // namespace game
