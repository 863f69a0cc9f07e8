#pragma once
// Every text the player sees is a key looked up here at display time:
//
//   LocalizationManager::Localize("Battle")                  -> "Бой" with Russian chosen
//   LocalizationManager::Localize("Buy for {0:0}", {450})    -> "Buy for 450"
//
// The tables come from the translation document "Localization" (LocalizationJSONReader). The
// current language's table answers first; an empty or missing text falls back to the English
// table (with a warning), and a key missing there too shows as the key itself.
//
// The chosen language is kept in the key-value store under "LanguageKey". SetLanguage stores the
// new name there (durably), reloads the tables and then raises LocalizationChanged, so every
// localized text can look itself up again. Main thread only.

#include "game/Scripts/Localization/FormatArgument.h"
#include "game/Scripts/Localization/ILocalizationReader.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace game {

class LocalizationManager {
public:
    enum class LocalizationLanguage : int32_t {
        none = 0,
        English = 1,
        Russian = 2,
        Spanish = 3,
        Portuguese = 4,
        French = 5,
        German = 6,
        Italian = 7,
        Indonesian = 8,
        Hindi = 9,
        Arabic = 10,
        Vietnamese = 11,
        Thai = 12,
        Turkish = 13,
        Japanese = 14,
        Ukrainian = 15,
    };
    using HandlerId = std::size_t;

    static constexpr std::string_view LANGUAGE_KEY = "LanguageKey";
    static constexpr std::string_view kDefaultLanguage = "English";
    static constexpr std::string_view kResourceName = "Localization";

    static inline bool isDebug = false;

    // Language from the store, the JSON reader, the English table.
    static void Init();
    // Reloads the current language's table from the source at path (initializing first).
    static void Read(std::string_view path);

    static std::string Localize(std::string_view localizationKey);
    // The localized text used as a composite format ("{0}", "{1:0}", ...). A text that does not fit
    // the arguments is returned unformatted, with a warning.
    static std::string Localize(std::string_view localizationKey, std::span<const FormatArgument> args);
    static std::string Localize(std::string_view localizationKey,
                                std::initializer_list<FormatArgument> args) {
        return Localize(localizationKey, std::span<const FormatArgument>(args.begin(), args.size()));
    }
    // The English text of the key (even an empty one), or the key itself.
    static std::string GetDefaultLocString(std::string_view key);

    static const std::string& Language();
    // Stores the name under "LanguageKey" and flushes, reloads the tables, raises LocalizationChanged.
    static void SetLanguage(std::string_view language);

    static HandlerId AddLocalizationChangedHandler(std::function<void()> handler);
    static void RemoveLocalizationChangedHandler(HandlerId id);

    // "English", "Spain", ... for 1..15; "none" for anything else.
    static std::string GetLocalizationName(LocalizationLanguage language);
    // The value whose language name is exactly `name`; none for anything else.
    static LocalizationLanguage GetLocalizationName(std::string_view name);
    // The enumeration's own names ("Spanish", "Arabic", ...); "none" outside 1..15.
    static std::string_view GetEnumerationName(LocalizationLanguage language);
    static bool TryParseEnumerationName(std::string_view name, LocalizationLanguage& out);

    // The current language's table, or null when the source lacks the language.
    static const LocalizationDictionary* Dictionary();
    // Back to the state before first use (no reader, empty tables, "English", no handlers).
    static void Reset();
};

} // namespace game
