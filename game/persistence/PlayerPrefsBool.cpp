/*
 * Stores a bool as the integer 1 or 0 and reads it back by comparing with 0; the overload with a
 * default asks CacheUtil, the other two PlayerPrefs.
 */
#include "game/persistence/PlayerPrefsBool.h"

#include "game/persistence/CacheUtil.h"
#include "game/persistence/PlayerPrefs.h"

namespace game {

bool PlayerPrefsBool::GetBool(std::string_view key) {
    return PlayerPrefs::GetInt(key, 0) != 0;
}

bool PlayerPrefsBool::GetBool(std::string_view key, bool defaultValue) {
    return CacheUtil::GetBool(key, defaultValue);
}

void PlayerPrefsBool::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

} // namespace game
