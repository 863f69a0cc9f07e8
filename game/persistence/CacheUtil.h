#pragma once
// Typed, write-through memory cache in front of the key-value store, for values read often
// (statistics, currencies, settings toggles and volumes, counters, quest marks).
//
// - Four process-wide caches, one per type (int, float, string, bool). The first Get of a key
//   reads the store (with the given default when absent) and keeps the result: later Gets of that
//   key return it, whatever default they pass, until a Set replaces it.
// - Set replaces the cached value and writes the store, without flushing.
// - Bools are stored as the integer 1 or 0; any non-zero integer reads as true.
// - PlayerPrefs::DeleteAll empties all four caches; PlayerPrefs::DeleteKey forgets that key.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class CacheUtil {
public:
    static int32_t Get(std::string_view key, int32_t defaultValue);
    static float Get(std::string_view key, float defaultValue);
    static std::string Get(std::string_view key, std::string_view defaultValue);
    static std::string Get(std::string_view key, const char* defaultValue) {
        return Get(key, std::string_view(defaultValue));
    }
    static std::string Get(std::string_view key, const std::string& defaultValue) {
        return Get(key, std::string_view(defaultValue));
    }
    static bool Get(std::string_view key, bool defaultValue);

    static void Set(std::string_view key, int32_t newValue);
    static void Set(std::string_view key, float newValue);
    static void Set(std::string_view key, std::string_view newValue);
    static void Set(std::string_view key, const char* newValue) { Set(key, std::string_view(newValue)); }
    static void Set(std::string_view key, const std::string& newValue) {
        Set(key, std::string_view(newValue));
    }
    static void Set(std::string_view key, bool newValue);

    // Set(key, Get(key, 0) + newValue), wrapping like the store's 32-bit integers.
    static void Add(std::string_view key, int32_t newValue);

    // Uncached: the stored integer is non-zero; an absent key gives defaultValue.
    static bool GetBool(std::string_view key, bool defaultValue);
    // Uncached: writes 1 or 0.
    static void SetBool(std::string_view key, bool value);

    // Empties all four caches (the progress reset, a new store).
    static void Clear();
    // Drops the key from all four caches (its store entry was deleted).
    static void Forget(std::string_view key);
};

} // namespace game
