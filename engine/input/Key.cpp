/*
 * Converts keys to names and back through a table built from the same macro list as the enum, so a
 * key's value is its index.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
#define QUARRION_INPUT_KEY_NAME(name) #name,
    QUARRION_INPUT_KEYS(QUARRION_INPUT_KEY_NAME)
#undef QUARRION_INPUT_KEY_NAME
};

} // namespace

std::string_view KeyName(Key key) {
    return IsValidKey(key) ? kKeyNames[static_cast<std::size_t>(key)] : kKeyNames[0];
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts past None, so "None" yields nullopt.
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (kKeyNames[i] == name)
            return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace engine
