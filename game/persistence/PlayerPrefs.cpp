/*
 * Forwards typed reads and writes to one process-wide store and adds 64-bit integers and doubles
 * as text entries. Every access goes through Store(), which binds an in-memory store when none is
 * set. Replacing the store or deleting keys also clears the matching CacheUtil copies, which would
 * otherwise keep returning old values.
 */
#include "game/persistence/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "game/persistence/CacheUtil.h"

#include <charconv>
#include <fmt/format.h>
#include <system_error>

namespace game {

namespace {

std::shared_ptr<engine::KeyValueStore>& Bound() {
    static std::shared_ptr<engine::KeyValueStore> store;
    return store;
}

} // namespace

// Passing null unbinds the store, and the next access falls back to memory.
void PlayerPrefs::UseStore(std::shared_ptr<engine::KeyValueStore> store) {
    Bound() = std::move(store);
    CacheUtil::Clear();
}

void PlayerPrefs::Open(const engine::AppPaths& paths) {
    UseStore(std::make_shared<engine::KeyValueStore>(paths.StoreFile()));
}

engine::KeyValueStore& PlayerPrefs::Store() {
    auto& store = Bound();
    if (!store) {
        engine::log::Warning("PlayerPrefs", "no key-value store bound; values are kept in memory only");
        // Kept in the bound slot, so later calls share the same values and the warning is not
        // repeated until the slot is null again.
        store = engine::KeyValueStore::InMemory();
    }
    return *store;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

// Writes the store only. A key already read through CacheUtil keeps its cached value there, so
// such keys should be set through CacheUtil.
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

namespace {

template <typename T> T ParseNumber(std::string_view key, const std::string& text, T defaultValue) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12" gives 12, while "12x", " 12", an empty text and a
    // value too large for T give the default.
    if (ec != std::errc{} || ptr != end) {
        engine::log::Warning("PlayerPrefs", "\"{}\" holds no number; read as the default", key);
        return defaultValue;
    }
    return value;
}

} // namespace

int64_t PlayerPrefs::GetInt64(std::string_view key, int64_t defaultValue) {
    // Checked first so that an absent key gives the default without the warning ParseNumber logs
    // for bad text.
    if (!Store().HasKey(key))
        return defaultValue;
    return ParseNumber(key, Store().GetString(key, {}), defaultValue);
}

void PlayerPrefs::SetInt64(std::string_view key, int64_t value) {
    Store().SetString(key, fmt::format("{}", value));
}

double PlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    if (!Store().HasKey(key))
        return defaultValue;
    return ParseNumber(key, Store().GetString(key, {}), defaultValue);
}

void PlayerPrefs::SetDouble(std::string_view key, double value) {
    // Both this format and from_chars ignore the locale, so the decimal point reads back the same
    // on any device.
    Store().SetString(key, fmt::format("{}", value));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
    CacheUtil::Forget(key);
}

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
    CacheUtil::Clear();
}

// Also needed after CacheUtil::Set, which writes the store without flushing.
bool PlayerPrefs::Save() {
    return Store().Flush();
}

} // namespace game
