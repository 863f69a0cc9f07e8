/*
 * Turns text keys into the chosen language's text, with the English table as the backstop. One
 * State object holds the language name, the reader, two shared tables and a pointer into each.
 * Init() fills the language and the English side; Read() replaces the current table and looks the
 * language up in it. Localize() reads lazily when it has no usable dictionary, then tries the
 * current table, then English, then returns the key. SetLanguage() stores the name, reads again
 * and calls the handlers.
 */
#include "game/Scripts/Localization/LocalizationManager.h"

#include "engine/core/Log.h"
#include "game/Scripts/Localization/CompositeFormat.h"
#include "game/Scripts/Localization/LocalizationJSONReader.h"
#include "game/persistence/PlayerPrefs.h"

#include <array>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kChannel = "LocalizationManager";

struct LanguageNames {
    std::string_view enumeration;
    std::string_view language;
};

// The position of a row is its enumeration value, so the rows must stay in the order of
// LocalizationLanguage. The two names can differ: value 3 is "Spanish" as an enumeration name but
// "Spain" as a language name.
constexpr std::array<LanguageNames, 16> kNames{{
    {"none", "none"},
    {"English", "English"},
    {"Russian", "Russian"},
    {"Spanish", "Spain"},
    {"Portuguese", "Portugal"},
    {"French", "French"},
    {"German", "German"},
    {"Italian", "Italian"},
    {"Indonesian", "Indonesian"},
    {"Hindi", "Hindi"},
    {"Arabic", "Arab"},
    {"Vietnamese", "Vietnamese"},
    {"Thai", "Thai"},
    {"Turkish", "Turkish"},
    {"Japanese", "Japanese"},
    {"Ukrainian", "Ukrainian"},
}};

struct State {
    std::string language{LocalizationManager::kDefaultLanguage};
    LocalizationTablePtr table;                         // what the reader handed out last
    const LocalizationDictionary* dictionary = nullptr; // into `table`; null: language missing
    // Shares ownership of the table that defaultDictionary points into, so the English texts
    // survive when `table` is released on a reload.
    LocalizationTablePtr defaultTable;
    const LocalizationDictionary* defaultDictionary = nullptr;
    std::unique_ptr<ILocalizationReader> reader;
    std::vector<std::pair<LocalizationManager::HandlerId, std::function<void()>>> handlers;
    LocalizationManager::HandlerId nextHandler = 1;
    // Keys already reported missing since the tables were last read: a label redrawn every frame
    // reports its missing translation once, not every frame.
    std::unordered_set<std::string> reportedMissing;
};

// Bounds the memory held by reportedMissing. Once 4096 keys are recorded, further missing keys
// fall back without a warning until the next Read() clears the set.
constexpr std::size_t kMaxReportedMissing = 4096;

State& S() {
    static State state;
    return state;
}

// The result points inside the table, so it is valid only while someone holds that table. A null
// table and an absent language both give null.
const LocalizationDictionary* Find(const LocalizationTablePtr& table, std::string_view language) {
    if (!table)
        return nullptr;
    const auto it = table->find(language);
    return it == table->end() ? nullptr : &it->second;
}

// Maps a value to a row of kNames that exists: 3 stays 3, while 16 or -1 becomes 0, the "none"
// row.
int Index(LocalizationManager::LocalizationLanguage language) {
    const auto value = static_cast<int32_t>(language);
    return value >= 1 && value <= 15 ? value : 0;
}

} // namespace

// Leaves the current dictionary alone; that is filled by Read(). A new reader starts with nothing
// cached, so the table is loaded from the resource here.
void LocalizationManager::Init() {
    auto& s = S();
    s.language = PlayerPrefs::GetString(LANGUAGE_KEY, kDefaultLanguage);
    s.reader = std::make_unique<LocalizationJSONReader>();
    LocalizationTablePtr table;
    if (s.reader->Read(kResourceName, table)) {
        s.defaultTable = table;
        s.defaultDictionary = Find(table, kDefaultLanguage);
    }
    if (!s.defaultDictionary)
        engine::log::Warning(kChannel, "Init() no {} texts in '{}'", kDefaultLanguage, kResourceName);
}

void LocalizationManager::Read(std::string_view path) {
    auto& s = S();
    if (!s.reader)
        Init();
    // The pointer is cleared before the table it points into is released, so it is not left
    // dangling.
    s.dictionary = nullptr;
    s.table.reset();
    s.reportedMissing.clear();
    LocalizationTablePtr table;
    // The result is not needed: a failed read hands back an empty table, in which Find() meets no
    // language and gives null.
    s.reader->Read(path, table);
    s.table = std::move(table);
    s.dictionary = Find(s.table, s.language);
}

std::string LocalizationManager::Localize(std::string_view localizationKey) {
    auto& s = S();
    // Null means that nothing has been read yet or that the table lacks the language. In the
    // second case the read is repeated on each call, which the reader answers from its kept table.
    if (s.dictionary == nullptr || s.dictionary->empty())
        Read(kResourceName);
    if (s.dictionary != nullptr) {
        const auto it = s.dictionary->find(localizationKey);
        // An empty text counts as untranslated and goes on to the English fallback.
        if (it != s.dictionary->end() && !it->second.empty())
            return it->second;
        // The size is tested first so that a full set takes no more keys. The insertion succeeds
        // only for a key not yet in the set, which limits the warning to once per key.
        if (s.reportedMissing.size() < kMaxReportedMissing &&
            s.reportedMissing.emplace(localizationKey).second)
            engine::log::Warning(kChannel, "Translation not found: {} ({}).", localizationKey, s.language);
    } else {
        engine::log::Warning("game", "LocalizationManager: Localize() Language not found: {}", s.language);
    }
    return GetDefaultLocString(localizationKey);
}

std::string LocalizationManager::Localize(std::string_view localizationKey,
                                          std::span<const FormatArgument> args) {
    std::string text = Localize(localizationKey);
    auto formatted = CompositeFormat::Format(text, args);
    if (!formatted) {
        engine::log::Warning(kChannel, "Localize() '{}' does not fit its {} arguments; shown unformatted",
                             text, args.size());
        return text;
    }
    // The string sits inside the result object, so without the explicit move it would be copied.
    return std::move(*formatted);
}

// Does not initialize anything: before Init() there is no English table and the key itself comes
// back.
std::string LocalizationManager::GetDefaultLocString(std::string_view key) {
    const auto* table = S().defaultDictionary;
    if (table != nullptr) {
        const auto it = table->find(key);
        if (it != table->end())
            return it->second;
    }
    return std::string(key);
}

const std::string& LocalizationManager::Language() {
    return S().language;
}

void LocalizationManager::SetLanguage(std::string_view language) {
    auto& s = S();
    // Must come before the assignment below, because Init() overwrites the language with the
    // stored one.
    if (!s.reader)
        Init();
    s.language = std::string(language);
    PlayerPrefs::SetString(LANGUAGE_KEY, language);
    PlayerPrefs::Save();
    // The new table has to be in place before the handlers run, since they look their texts up
    // again through Localize().
    Read(kResourceName);
    // Handlers may add or remove handlers: call a copy.
    const auto handlers = s.handlers;
    // A handler removed during this round is still called from the copy, and one added during it
    // waits for the next change.
    for (const auto& [id, handler] : handlers)
        if (handler)
            handler();
}

LocalizationManager::HandlerId
LocalizationManager::AddLocalizationChangedHandler(std::function<void()> handler) {
    auto& s = S();
    // Ids count up from 1 and are not reused until Reset() starts the count again.
    const HandlerId id = s.nextHandler++;
    s.handlers.emplace_back(id, std::move(handler));
    return id;
}

void LocalizationManager::RemoveLocalizationChangedHandler(HandlerId id) {
    auto& handlers = S().handlers;
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

std::string LocalizationManager::GetLocalizationName(LocalizationLanguage language) {
    return std::string(kNames[static_cast<std::size_t>(Index(language))].language);
}

LocalizationManager::LocalizationLanguage LocalizationManager::GetLocalizationName(std::string_view name) {
    // Skips row 0, because "none" gives the same result as an unknown name.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i].language == name)
            return static_cast<LocalizationLanguage>(i);
    return LocalizationLanguage::none;
}

std::string_view LocalizationManager::GetEnumerationName(LocalizationLanguage language) {
    return kNames[static_cast<std::size_t>(Index(language))].enumeration;
}

bool LocalizationManager::TryParseEnumerationName(std::string_view name, LocalizationLanguage& out) {
    // Starts at row 0, so "none" parses successfully here. For an unknown name `out` keeps its old
    // value.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].enumeration == name) {
            out = static_cast<LocalizationLanguage>(i);
            return true;
        }
    }
    return false;
}

const LocalizationDictionary* LocalizationManager::Dictionary() {
    return S().dictionary;
}

void LocalizationManager::Reset() {
    // Drops the handlers and the reader's kept table as well. Pointers obtained from Dictionary()
    // must not be used after this.
    S() = State{};
}

} // namespace game
