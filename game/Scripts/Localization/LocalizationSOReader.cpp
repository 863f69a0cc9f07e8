#include "game/Scripts/Localization/LocalizationSOReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Localization/LocalizationResources.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr std::string_view kChannel = "LocalizationSOReader";

const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool LanguageOf(const nlohmann::json& value, LocalizationManager::LocalizationLanguage& out) {
    if (value.is_string())
        return LocalizationManager::TryParseEnumerationName(value.get_ref<const std::string&>(), out);
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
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
    const nlohmann::json* items = asset ? Member(*asset, "LocalizationData") : nullptr;
    if (items == nullptr || !items->is_array()) {
        engine::log::Error(kChannel, "'{}' is not a translation table asset; no texts loaded", what);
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
            LocalizationManager::LocalizationLanguage value{};
            if (language == nullptr || !LanguageOf(*language, value) || textValue == nullptr ||
                !textValue->is_string()) {
                ++skipped;
                continue;
            }
            auto& texts = table[std::string(LocalizationManager::GetEnumerationName(value))];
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

} // namespace game
