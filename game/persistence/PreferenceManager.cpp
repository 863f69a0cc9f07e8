/*
 * Passes typed reads and writes on to PlayerPrefs, where the setters and DeleteKey call Save right
 * after the change. Bools travel as integers, and string lists as one JSON text that EncodeList
 * builds and DecodeList checks. SetList and GetList join that encoding to the store.
 */
#include "game/persistence/PreferenceManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/persistence/PlayerPrefs.h"

#include <nlohmann/json.hpp>

namespace game {

bool PreferenceManager::HasKey(std::string_view key) {
    return PlayerPrefs::HasKey(key);
}

int32_t PreferenceManager::GetInt(std::string_view key, int32_t defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

float PreferenceManager::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

std::string PreferenceManager::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

void PreferenceManager::SetInt(std::string_view key, int32_t value) {
    PlayerPrefs::SetInt(key, value);
    Save();
}

void PreferenceManager::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
    Save();
}

void PreferenceManager::SetString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(key, value);
    Save();
}

bool PreferenceManager::GetBool(std::string_view key, bool defaultValue) {
    // The default takes the same integer form as a stored value, so one test against 0 serves both
    // present and absent keys.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PreferenceManager::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    Save();
}

std::string PreferenceManager::EncodeList(const std::vector<std::string>& value) {
    nlohmann::json record = nlohmann::json::object();
    record["list"] = value;
    // An indent of -1 puts everything on one line, as in {"list":["a","b"]}. The false keeps
    // non-ASCII characters unescaped, and the replace handler substitutes invalid UTF-8, where the
    // default handler would throw.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PreferenceManager::DecodeList(std::string_view text, std::vector<std::string>& out) {
    // Cleared before any check, so each early return leaves the caller with an empty list.
    out.clear();
    const auto parsed = engine::Resources::ParseJson(text, "stored list");
    if (!parsed || !parsed->is_object())
        return false;
    const auto member = parsed->find("list");
    if (member == parsed->end() || !member->is_array())
        return false;
    // Collected aside and moved out only once every element has proved to be a string: ["a", 5]
    // gives false and no "a".
    std::vector<std::string> items;
    items.reserve(member->size());
    for (const auto& item : member->get_ref<const nlohmann::json::array_t&>()) {
        if (!item.is_string())
            return false;
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return true;
}

void PreferenceManager::SetList(std::string_view key, const std::vector<std::string>& value) {
    PlayerPrefs::SetString(key, EncodeList(value));
    Save();
}

std::vector<std::string> PreferenceManager::GetList(std::string_view key) {
    const std::string text = PlayerPrefs::GetString(key, {});
    std::vector<std::string> out;
    // An absent key and a stored empty string both arrive here as empty text and return without
    // the warning, which is kept for text that does not decode.
    if (text.empty())
        return out;
    if (!DecodeList(text, out))
        engine::log::Warning("PreferenceManager", "GetList() \"{}\" holds no valid list; read as empty", key);
    return out;
}

void PreferenceManager::DeleteKey(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
    Save();
}

void PreferenceManager::DeleteAll() {
    PlayerPrefs::DeleteAll();
}

void PreferenceManager::Save() {
    PlayerPrefs::Save();
}

} // namespace game
