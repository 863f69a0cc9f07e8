/*
 * Copies a JSON list of translated items into the dictionaries of a table. Entries are checked one
 * by one, so a bad item does not cost the others. The languageName callback turns a language value
 * into a table name, which leaves that choice to the caller.
 */
#include "game/Scripts/Localization/LocalizationItems.h"

#include "engine/core/Log.h"

namespace game {

// The result points into the object, so it is good only while that object lives unchanged.
const nlohmann::json* JsonMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void ReadLocalizationItems(const nlohmann::json& items, const LanguageNameOf& languageName,
                           std::string_view channel, std::string_view what, LocalizationTable& table) {
    std::size_t skipped = 0;
    std::size_t repeated = 0;
    // The caller must have checked that items is an array, because get_ref throws for another
    // type.
    for (const auto& item : items.get_ref<const nlohmann::json::array_t&>()) {
        const nlohmann::json* key = JsonMember(item, "Key");
        const nlohmann::json* strings = JsonMember(item, "LocalizationStrings");
        if (key == nullptr || !key->is_string() || strings == nullptr || !strings->is_array()) {
            // Counts once, however many translations the item holds.
            ++skipped;
            continue;
        }
        for (const auto& translation : strings->get_ref<const nlohmann::json::array_t&>()) {
            const nlohmann::json* language = JsonMember(translation, "Language");
            const nlohmann::json* textValue = JsonMember(translation, "Text");
            std::optional<std::string> name;
            if (language != nullptr)
                name = languageName(*language);
            if (!name || textValue == nullptr || !textValue->is_string()) {
                ++skipped;
                continue;
            }
            // Comes after the checks, because operator[] creates the language: a bad translation
            // must not leave an empty one behind.
            auto& texts = table[*name];
            if (!texts.emplace(key->get<std::string>(), textValue->get<std::string>()).second)
                ++repeated;
        }
    }
    if (skipped > 0)
        engine::log::Warning(channel, "'{}': {} items or translations of the wrong form skipped", what,
                             skipped);
    if (repeated > 0)
        engine::log::Warning(channel, "'{}': {} repeated keys; the first text of each is kept", what,
                             repeated);
}

} // namespace game
