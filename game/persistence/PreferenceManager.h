#pragma once
// Thin typed access to the key-value store whose every write is made durable at once (used for
// consent flags and other values that must survive a crash right after they are set).
//
// Lists are stored as one string holding {"list":[...]} written compactly. Reading a list that is
// absent, empty, or not a valid list encoding gives an empty list (the latter with a warning).
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PreferenceManager {
public:
    // The record written for lists.
    struct JsonList {
        std::vector<std::string> list;
    };

    static inline bool isDebug = false; // kept for the other services' shape; nothing to report

    static bool HasKey(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static void SetList(std::string_view key, const std::vector<std::string>& value);
    static std::vector<std::string> GetList(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Removes every key of the store and empties CacheUtil's caches with it.
    static void DeleteAll();
    static void Save();
    static std::string FormatKey(std::string_view key) { return std::string(key); }

    // The list encoding itself: compact JSON; texts that are not valid UTF-8 have the bad bytes
    // replaced so writing never fails.
    static std::string EncodeList(const std::vector<std::string>& value);
    // False (and an empty list) for anything that is not {"list":[strings...]}.
    static bool DecodeList(std::string_view text, std::vector<std::string>& out);
};

} // namespace game
