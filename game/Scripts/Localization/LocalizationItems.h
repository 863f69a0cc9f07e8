#pragma once
// The item list both translation documents share: [{"Key": ..., "LocalizationStrings": [{"Language":
// ..., "Text": ...}]}]. Items or translations of the wrong form are skipped and counted; a repeated
// key keeps its first text; both counts are logged once under `channel`.

#include "game/Scripts/Localization/ILocalizationReader.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The table's language name for a translation's "Language" value; none skips the translation.
using LanguageNameOf = std::function<std::optional<std::string>(const nlohmann::json&)>;

void ReadLocalizationItems(const nlohmann::json& items, const LanguageNameOf& languageName,
                           std::string_view channel, std::string_view what, LocalizationTable& table);

// The member `name` of a JSON object; null when absent or not an object.
const nlohmann::json* JsonMember(const nlohmann::json& object, const char* name);

} // namespace game
