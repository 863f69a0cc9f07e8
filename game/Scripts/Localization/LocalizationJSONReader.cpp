#include "game/Scripts/Localization/LocalizationJSONReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Localization/LocalizationItems.h"
#include "game/Scripts/Localization/LocalizationResources.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace game {

namespace {

constexpr std::string_view kChannel = "LocalizationJSONReader";

} // namespace

bool LocalizationJSONReader::Read(std::string_view path, LocalizationTablePtr& table) {
    // The cache is not tied to path: once it holds a language, a call with another path gets the
    // same table. An empty result does not count, so a failed load is tried again on the next
    // call.
    if (_dictionary && !_dictionary->empty()) {
        table = _dictionary;
        return true;
    }
    const bool found = ReadFile(path, table);
    _dictionary = table;
    return found;
}

bool LocalizationJSONReader::ReadForce(std::string_view path, LocalizationTablePtr& table) {
    // Leaves _dictionary alone, so a later Read() still answers with the table cached before, if
    // there is one.
    return ReadFile(path, table);
}

bool LocalizationJSONReader::ReadFile(std::string_view path, LocalizationTablePtr& table) {
    table = std::make_shared<const LocalizationTable>();
    const auto text = LocalizationResources::Current().LoadText(path);
    if (!text)
        return false;
    table = std::make_shared<const LocalizationTable>(Parse(*text, path));
    // True means the text was found; a document that Parse() rejects also ends here, with an empty
    // table.
    return true;
}

LocalizationTable LocalizationJSONReader::Parse(std::string_view text, std::string_view what) {
    LocalizationTable table;
    const auto document = engine::Resources::ParseJson(text, what);
    const nlohmann::json* items = document ? JsonMember(*document, "LocalizationItems") : nullptr;
    if (items == nullptr || !items->is_array()) {
        engine::log::Error(kChannel, "'{}' is not a translation document; no texts loaded", what);
        return table;
    }
    ReadLocalizationItems(
        *items,
        [](const nlohmann::json& language) -> std::optional<std::string> {
            // The name in the document becomes the table's name unchanged; a number or null here
            // skips the translation.
            if (!language.is_string())
                return std::nullopt;
            return language.get<std::string>();
        },
        kChannel, what, table);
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
        // A hash map has no fixed order, so sorting makes equal tables give equal files. English
        // with b and a, then Russian with c and a, come out as a, b, c.
        std::sort(languageKeys.begin(), languageKeys.end());
        for (std::string_view key : languageKeys)
            if (seen.emplace(key).second)
                keys.emplace_back(key);
    }
    nlohmann::json items = nlohmann::json::array();
    for (const auto& key : keys) {
        nlohmann::json strings = nlohmann::json::array();
        for (const auto& [language, texts] : table) {
            // A language without the key is left out of the item, so reading the file back does
            // not add empty texts.
            const auto it = texts.find(key);
            if (it != texts.end())
                strings.push_back({{"Language", language}, {"Text", it->second}});
        }
        items.push_back({{"Key", key}, {"LocalizationStrings", std::move(strings)}});
    }
    nlohmann::json document = {{"LocalizationItems", std::move(items)}};
    // Non-ASCII letters are written as they are, and invalid UTF-8 is replaced where dump would
    // otherwise throw.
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
    // The error code is not looked at: without the folder the stream fails to open, and the test
    // below reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToDocument(table) << '\n';
    // Errors of buffered output may show only on the flush, so it has to come before the test.
    out.flush();
    if (!out) {
        engine::log::Error(kChannel, "Write() cannot write {}", file.string());
        return false;
    }
    return true;
}

} // namespace game
