#include "game/Scripts/Localization/LocalizationJSONReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Localization/LocalizationResources.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace game {

namespace {

constexpr std::string_view kChannel = "LocalizationJSONReader";

const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

bool LocalizationJSONReader::Read(std::string_view path, LocalizationTablePtr& table) {
    if (_dictionary && !_dictionary->empty()) {
        table = _dictionary;
        return true;
    }
    const bool found = ReadFile(path, table);
    _dictionary = table;
    return found;
}

bool LocalizationJSONReader::ReadForce(std::string_view path, LocalizationTablePtr& table) {
    return ReadFile(path, table);
}

bool LocalizationJSONReader::ReadFile(std::string_view path, LocalizationTablePtr& table) {
    table = std::make_shared<const LocalizationTable>();
    const auto text = LocalizationResources::Current().LoadText(path);
    if (!text)
        return false;
    table = std::make_shared<const LocalizationTable>(Parse(*text, path));
    return true;
}

LocalizationTable LocalizationJSONReader::Parse(std::string_view text, std::string_view what) {
    LocalizationTable table;
    const auto document = engine::Resources::ParseJson(text, what);
    const nlohmann::json* items = document ? Member(*document, "LocalizationItems") : nullptr;
    if (items == nullptr || !items->is_array()) {
        engine::log::Error(kChannel, "'{}' is not a translation document; no texts loaded", what);
        return table;
    }
    std::size_t skipped = 0;
    std::size_t repeated = 0;
    for (const auto& item : items->get_ref<const nlohmann::json::array_t&>()) {
        const nlohmann::json* key = Member(item, "Key");
        const nlohmann::json* strings = Member(item, "LocalizationStrings");
        if (key == nullptr || !key->is_string() || strings == nullptr || !strings->is_array()) {
            ++skipped;
            continue;
        }
        for (const auto& translation : strings->get_ref<const nlohmann::json::array_t&>()) {
            const nlohmann::json* language = Member(translation, "Language");
            const nlohmann::json* textValue = Member(translation, "Text");
            if (language == nullptr || !language->is_string() || textValue == nullptr ||
                !textValue->is_string()) {
                ++skipped;
                continue;
            }
            auto& texts = table[language->get<std::string>()];
            if (!texts.emplace(key->get<std::string>(), textValue->get<std::string>()).second)
                ++repeated;
        }
    }
    if (skipped > 0)
        engine::log::Warning(kChannel, "'{}': {} items or translations of the wrong form skipped", what,
                             skipped);
    if (repeated > 0)
        engine::log::Warning(kChannel, "'{}': {} repeated keys; the first text of each is kept", what,
                             repeated);
    return table;
}

std::string LocalizationJSONReader::ToDocument(const LocalizationTable& table) {
    std::vector<std::string> keys;
    std::set<std::string, std::less<>> seen;
    for (const auto& [language, texts] : table) {
        std::vector<std::string_view> languageKeys;
        languageKeys.reserve(texts.size());
        for (const auto& entry : texts)
            languageKeys.push_back(entry.first);
        std::sort(languageKeys.begin(), languageKeys.end());
        for (std::string_view key : languageKeys)
            if (seen.emplace(key).second)
                keys.emplace_back(key);
    }
    nlohmann::json items = nlohmann::json::array();
    for (const auto& key : keys) {
        nlohmann::json strings = nlohmann::json::array();
        for (const auto& [language, texts] : table) {
            const auto it = texts.find(key);
            if (it != texts.end())
                strings.push_back({{"Language", language}, {"Text", it->second}});
        }
        items.push_back({{"Key", key}, {"LocalizationStrings", std::move(strings)}});
    }
    nlohmann::json document = {{"LocalizationItems", std::move(items)}};
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool LocalizationJSONReader::Write(std::string_view fileName, const LocalizationTable& table) {
    if (!engine::Resources::IsValidName(fileName)) {
        engine::log::Error(kChannel, "Write() refused file name '{}'", fileName);
        return false;
    }
    const auto folder = LocalizationResources::StreamingAssetsFolder();
    const auto file = folder / (std::string(fileName) + ".json");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToDocument(table) << '\n';
    out.flush();
    if (!out) {
        engine::log::Error(kChannel, "Write() cannot write {}", file.string());
        return false;
    }
    return true;
}

} // namespace game
