#pragma once
// The device's key-value store as the game sees it: one process-wide store that every owner of a
// persistent value reads and writes (directly, or through CacheUtil, PreferenceManager and
// PlayerPrefsBool).
//
// Values follow the game's encodings: integers, floats and strings as themselves, bools as the
// integer 1 or 0, lists as {"list":[...]}, 64-bit numbers and doubles as decimal text.
// Writes stay pending until Save() (or the store's own flush when it closes).
//
// Until the app binds its store (UseStore / Open), a store living in memory only is used, with one
// warning, so nothing is ever lost silently without a line in the log.
// Deleting keys through here keeps CacheUtil's copies in step: DeleteAll empties every cache,
// DeleteKey forgets that key. Main thread only.

#include "engine/store/AppPaths.h"
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class PlayerPrefs {
public:
    // Binds the store every later call uses; the cached copies of the previous store are dropped.
    static void UseStore(std::shared_ptr<engine::KeyValueStore> store);
    // Opens (or creates) the store file in the app's data folder and binds it.
    static void Open(const engine::AppPaths& paths);
    static engine::KeyValueStore& Store();

    static bool HasKey(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // 64-bit integers and doubles, stored as string entries holding the number's decimal text
    // (doubles in the shortest form that reads back to the same value). A text that is not such a
    // number reads as the default, with a warning.
    static int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
    static void SetInt64(std::string_view key, int64_t value);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    static void SetDouble(std::string_view key, double value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Makes every pending write durable; false when the store could not write.
    static bool Save();
};

} // namespace game
