/*
 * Converts an authored JSON asset into a table keyed by enumeration names. ReadFile() loads the
 * text and Parse() checks the root, then hands the items to ReadLocalizationItems() with a
 * callback that names their languages. Read() and ReadForce() behave alike because nothing is
 * cached.
 */
#include "game/Scripts/Localization/LocalizationSOReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Localization/LocalizationItems.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Localization/LocalizationResources.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr std::string_view kChannel = "LocalizationSOReader";

// Accepts an enumeration name or its number, so "Spanish" and 3 mean the same language. Other JSON
// types, including fractions, are refused.
bool LanguageOf(const nlohmann::json& value, LocalizationManager::LocalizationLanguage& out) {
    if (value.is_string())
        return LocalizationManager::TryParseEnumerationName(value.get_ref<const std::string&>(), out);
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        // Checked at 64 bits before the cast: 4294967299 would otherwise shrink to 3 in the 32-bit
        // enumeration.
        if (number < 0 || number > 15)
            return false;
        out = static_cast<LocalizationManager::LocalizationLanguage>(number);
        return true;
    }
    return false;
}

} // namespace

bool LocalizationSOReader::Read(std::string_view path, LocalizationTablePtr& table) {
    return ReadFile(path, table);
}

bool LocalizationSOReader::ReadForce(std::string_view path, LocalizationTablePtr& table) {
    return ReadFile(path, table);
}

bool LocalizationSOReader::ReadFile(std::string_view path, LocalizationTablePtr& table) {
    // Set before loading, so the caller holds an empty table rather than null or an older one when
    // the resource is missing.
    table = std::make_shared<const LocalizationTable>();
    const auto text = LocalizationResources::Current().LoadText(path);
    if (!text)
        return false;
    table = std::make_shared<const LocalizationTable>(Parse(*text, path));
    return true;
}

LocalizationTable LocalizationSOReader::Parse(std::string_view text, std::string_view what) {
    LocalizationTable table;
    const auto asset = engine::Resources::ParseJson(text, what);
    // Stays null when the text did not parse, so the test below covers bad JSON, a missing member
    // and a wrong type together.
    const nlohmann::json* items = asset ? JsonMember(*asset, "LocalizationData") : nullptr;
    if (items == nullptr || !items->is_array()) {
        engine::log::Error(kChannel, "'{}' is not a translation table asset; no texts loaded", what);
        return table;
    }
    ReadLocalizationItems(
        *items,
        [](const nlohmann::json& language) -> std::optional<std::string> {
            LocalizationManager::LocalizationLanguage value{};
            if (!LanguageOf(language, value))
                return std::nullopt;
            // Going back from value to name makes numbers and names share one table entry: 3 is
            // filed under "Spanish".
            return std::string(LocalizationManager::GetEnumerationName(value));
        },
        kChannel, what, table);
    return table;
}

} // namespace game
