/*
 * Puts an in-memory cache in front of PlayerPrefs, with a separate map for each value type. Get
 * reads the store only on the first request for a key and answers from the map afterwards; Set
 * updates both the map and the store. Values changed directly in PlayerPrefs stay unseen for a
 * cached key until Clear or Forget drops it.
 */
#include "game/persistence/CacheUtil.h"

#include "game/persistence/PlayerPrefs.h"

#include <functional>
#include <unordered_map>

namespace game {

namespace {

// Together with std::equal_to<>, the is_transparent tag lets find() take a string_view, so a cache
// hit builds no temporary std::string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <typename T> using Cache = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

struct Caches {
    Cache<int32_t> ints;
    Cache<float> floats;
    Cache<std::string> strings;
    Cache<bool> bools;
};

// Built on first use, so it is ready even when called during static initialisation.
Caches& All() {
    static Caches caches;
    return caches;
}

// Whatever read() returns is cached, a default included: if a bool key is not stored, Get(key,
// true) caches true, and a later Get(key, false) also returns true. The reference points into the
// map and ends with the entry, so the public getters return copies.
template <typename T, typename Read> const T& GetOrRead(Cache<T>& cache, std::string_view key, Read&& read) {
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(std::string(key), read()).first;
    return it->second;
}

template <typename T, typename V> void Put(Cache<T>& cache, std::string_view key, V&& value) {
    auto it = cache.find(key);
    if (it == cache.end())
        cache.emplace(std::string(key), std::forward<V>(value));
    else
        it->second = std::forward<V>(value);
}

} // namespace

int32_t CacheUtil::Get(std::string_view key, int32_t defaultValue) {
    return GetOrRead(All().ints, key, [&] { return PlayerPrefs::GetInt(key, defaultValue); });
}

float CacheUtil::Get(std::string_view key, float defaultValue) {
    return GetOrRead(All().floats, key, [&] { return PlayerPrefs::GetFloat(key, defaultValue); });
}

std::string CacheUtil::Get(std::string_view key, std::string_view defaultValue) {
    return GetOrRead(All().strings, key, [&] { return PlayerPrefs::GetString(key, defaultValue); });
}

bool CacheUtil::Get(std::string_view key, bool defaultValue) {
    return GetOrRead(All().bools, key, [&] { return GetBool(key, defaultValue); });
}

void CacheUtil::Set(std::string_view key, int32_t newValue) {
    Put(All().ints, key, newValue);
    PlayerPrefs::SetInt(key, newValue);
}

void CacheUtil::Set(std::string_view key, float newValue) {
    Put(All().floats, key, newValue);
    PlayerPrefs::SetFloat(key, newValue);
}

void CacheUtil::Set(std::string_view key, std::string_view newValue) {
    Put(All().strings, key, std::string(newValue));
    PlayerPrefs::SetString(key, newValue);
}

void CacheUtil::Set(std::string_view key, bool newValue) {
    Put(All().bools, key, newValue);
    SetBool(key, newValue);
}

// A key not stored yet counts from 0. Adding 1 to 2147483647 gives -2147483648.
void CacheUtil::Add(std::string_view key, int32_t newValue) {
    // Unsigned arithmetic: a counter that overflows wraps instead of being undefined.
    const auto sum = static_cast<uint32_t>(Get(key, int32_t{0})) + static_cast<uint32_t>(newValue);
    Set(key, static_cast<int32_t>(sum));
}

// Bools are stored as integers: 0 is false and any other number true. The HasKey test keeps a
// missing key apart from a stored false.
bool CacheUtil::GetBool(std::string_view key, bool defaultValue) {
    if (!PlayerPrefs::HasKey(key))
        return defaultValue;
    return PlayerPrefs::GetInt(key, 0) != 0;
}

void CacheUtil::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

// Empties only the memory side; stored preferences stay, and the next Get reads them again.
void CacheUtil::Clear() {
    auto& caches = All();
    caches.ints.clear();
    caches.floats.clear();
    caches.strings.clear();
    caches.bools.clear();
}

// The same key can be cached under several types, so all four maps are searched. Erasing goes
// through the iterator because erase() by string_view is not available before C++23.
void CacheUtil::Forget(std::string_view key) {
    auto& caches = All();
    if (auto it = caches.ints.find(key); it != caches.ints.end())
        caches.ints.erase(it);
    if (auto it = caches.floats.find(key); it != caches.floats.end())
        caches.floats.erase(it);
    if (auto it = caches.strings.find(key); it != caches.strings.end())
        caches.strings.erase(it);
    if (auto it = caches.bools.find(key); it != caches.bools.end())
        caches.bools.erase(it);
}

} // namespace game
