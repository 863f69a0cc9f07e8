/*
 * Follows a text from the JSON document and the stored language to what LocalizationManager
 * returns. Most tests write the document and the LanguageKey entry before the first Localize,
 * which reads both; after that SetLanguage or Reset is needed for the tables to be read anew. A
 * lookup tries the current language, then English, then gives the key itself, and the warnings it
 * leaves are checked through the fixture's log lines. The last test turns to the game's own
 * document.
 */
#include "LocalizationFixture.h"
#include "game/Scripts/Localization/CompositeFormat.h"
#include "game/Scripts/Localization/LocalizationJSONReader.h"

using game::LocalizationManager;
using Language = game::LocalizationManager::LocalizationLanguage;

namespace {

// English and Russian; "empty" has no Russian text, "onlyEnglish" no Russian entry.
const char* kDocument = R"({"LocalizationItems": [
  {"Key": "Battle", "LocalizationStrings": [{"Language": "English", "Text": "Battle"},
                                            {"Language": "Russian", "Text": "Бой"}]},
  {"Key": "empty", "LocalizationStrings": [{"Language": "English", "Text": "Empty in Russian"},
                                           {"Language": "Russian", "Text": ""}]},
  {"Key": "onlyEnglish", "LocalizationStrings": [{"Language": "English", "Text": "English only"}]},
  {"Key": "blankEverywhere", "LocalizationStrings": [{"Language": "English", "Text": ""}]},
  {"Key": "Buy for {0:0}", "LocalizationStrings": [{"Language": "English", "Text": "Buy for {0:0}"},
                                                   {"Language": "Russian", "Text": "Купить за {0:0}"}]},
  {"Key": "broken", "LocalizationStrings": [{"Language": "English", "Text": "Level {1}"}]}
]})";

} // namespace

// An empty Russian text counts as missing, so "empty" falls back to English with a warning.
// English is the last table asked, and its text is returned even when empty; only a key without an
// English entry comes back as itself.
TEST_F(LocalizationTest, CurrentLanguageFirstThenEnglishThenTheKey) {
    Write("Localization.json", kDocument);
    store_->SetString("LanguageKey", "Russian");

    const struct {
        const char* key;
        const char* expected;
        bool warns;
    } cases[] = {
        {"Battle", "Бой", false},
        {"empty", "Empty in Russian", true},
        {"onlyEnglish", "English only", true},
        {"blankEverywhere", "", true}, // the English text, even an empty one
        {"missing everywhere", "missing everywhere", true},
    };
    for (const auto& c : cases) {
        // Cleared for each key, so that a warning found below belongs to this lookup.
        lines_.clear();
        EXPECT_EQ(LocalizationManager::Localize(c.key), c.expected) << c.key;
        EXPECT_EQ(Logged(std::string("Translation not found: ") + c.key + " (Russian)."), c.warns) << c.key;
    }
    EXPECT_EQ(LocalizationManager::Language(), "Russian");
    // Returns the English text although the current language is Russian.
    EXPECT_EQ(LocalizationManager::GetDefaultLocString("Battle"), "Battle");
}

TEST_F(LocalizationTest, AMissingTranslationIsReportedOnceUntilTheTablesAreReadAgain) {
    Write("Localization.json", kDocument);
    store_->SetString("LanguageKey", "Russian");
    // A label may ask for its text every frame, so three lookups of the same missing text must
    // leave a single warning.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(LocalizationManager::Localize("onlyEnglish"), "English only");
    EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(),
                            [](const std::string& line) {
                                return line.find("Translation not found") != std::string::npos;
                            }),
              1);
    lines_.clear();
    // Choosing the language already in use still reads the tables, and the memory of reported keys
    // is emptied with them.
    LocalizationManager::SetLanguage("Russian"); // the tables are read again
    LocalizationManager::Localize("onlyEnglish");
    EXPECT_TRUE(Logged("Translation not found: onlyEnglish (Russian)."));
}

TEST_F(LocalizationTest, StoredLanguageMissingFromTheSourceShowsEnglish) {
    Write("Localization.json", kDocument);
    store_->SetString("LanguageKey", "Klingon");
    EXPECT_EQ(LocalizationManager::Localize("Battle"), "Battle");
    EXPECT_EQ(LocalizationManager::Localize("onlyEnglish"), "English only");
    EXPECT_EQ(LocalizationManager::Localize("nowhere"), "nowhere");
    EXPECT_TRUE(Logged("LocalizationManager: Localize() Language not found: Klingon"));
    // There is no table for the current language, so callers of Dictionary must expect null even
    // though English texts are still found.
    EXPECT_EQ(LocalizationManager::Dictionary(), nullptr);
}

// No language is stored either, so English is assumed. The key and its English text are both
// "Battle", and only the log line shows that the key was returned.
TEST_F(LocalizationTest, MissingDocumentShowsKeys) {
    EXPECT_EQ(LocalizationManager::Localize("Battle"), "Battle");
    EXPECT_TRUE(Logged("Language not found: English"));
}

TEST_F(LocalizationTest, MalformedDocumentsGiveEmptyTablesAndALogLine) {
    // Brackets nested 3000 deep: the reader has to give up with a log line and must not run out of
    // stack.
    const std::string deep =
        "{\"LocalizationItems\":" + std::string(3000, '[') + std::string(3000, ']') + "}";
    // The texts cover input that is no JSON, valid JSON of the wrong shape, a document cut short,
    // bytes that are not UTF-8 and the deep nesting.
    for (const std::string& text :
         {std::string("not json at all"), std::string("[]"),
          std::string(R"({"LocalizationItems": {"Key": "Battle"}})"),
          std::string(R"({"LocalizationItems": [)"), std::string("\xff\xfe"), deep}) {
        // Without the reset, the manager would go on answering from the tables of the previous
        // text.
        game::LocalizationManager::Reset();
        lines_.clear();
        Write("Localization.json", text);
        // Only the first 30 characters go into the message, as the nested text is over 6000 long.
        EXPECT_EQ(LocalizationManager::Localize("Battle"), "Battle") << text.substr(0, 30);
        EXPECT_FALSE(lines_.empty()) << text.substr(0, 30);
    }
}

TEST_F(LocalizationTest, EntriesOfTheWrongShapeAreSkippedAndTheRestKept) {
    Write("Localization.json", R"({"LocalizationItems": [
        {"Key": 5, "LocalizationStrings": []},
        {"Key": "noList"},
        "just text",
        {"Key": "Battle", "LocalizationStrings": [{"Language": "English", "Text": 3},
                                                  {"Language": "English", "Text": "Battle!"},
                                                  {"Language": "English", "Text": "second"}]}]})");
    // The number 3 is no text and is skipped without claiming the place, so "Battle!" counts as
    // the first text and "second" as the repeat.
    EXPECT_EQ(LocalizationManager::Localize("Battle"), "Battle!") << "a repeated key keeps its first text";
    EXPECT_TRUE(Logged("skipped"));
    EXPECT_TRUE(Logged("repeated"));
}

TEST_F(LocalizationTest, ArgumentsFillTheTextOrItIsShownUnformatted) {
    Write("Localization.json", kDocument);
    store_->SetString("LanguageKey", "Russian");
    EXPECT_EQ(LocalizationManager::Localize("Buy for {0:0}", {450}), "Купить за 450");
    // The format has no decimals, and a half rounds away from zero, so 2.5 is shown as 3.
    EXPECT_EQ(LocalizationManager::Localize("Buy for {0:0}", {2.5}), "Купить за 3");
    EXPECT_TRUE(lines_.empty());

    // There is no Russian entry, so the English "Level {1}" is used. One argument fills only index
    // 0, so the text does not fit and is shown with its placeholder.
    EXPECT_EQ(LocalizationManager::Localize("broken", {5}), "Level {1}");
    EXPECT_TRUE(Logged("does not fit"));
    // An empty argument list is no reason to fail either: the player sees the translated text with
    // the placeholder in it.
    EXPECT_EQ(LocalizationManager::Localize("Buy for {0:0}", {}), "Купить за {0:0}");
}

TEST_F(LocalizationTest, SettingTheLanguageStoresReloadsAndNotifies) {
    Write("Localization.json", kDocument);
    EXPECT_EQ(LocalizationManager::Localize("Battle"), "Battle");

    std::vector<std::string> seen;
    // The handler looks up a text itself, as a label on screen would, so the new tables must be
    // ready when it runs.
    const auto id = LocalizationManager::AddLocalizationChangedHandler(
        [&] { seen.push_back(LocalizationManager::Localize("Battle")); });
    LocalizationManager::SetLanguage("Russian");

    EXPECT_EQ(seen, std::vector<std::string>{"Бой"}) << "handlers run after the tables are reloaded";
    EXPECT_EQ(store_->GetString("LanguageKey"), "Russian");
    EXPECT_FALSE(store_->HasPendingWrites()) << "the choice is durable at once";

    LocalizationManager::RemoveLocalizationChangedHandler(id);
    LocalizationManager::SetLanguage("English");
    // Still the one entry from the change to Russian: the removed handler was not called for
    // English.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(LocalizationManager::Localize("Battle"), "Battle");

    game::LocalizationManager::Reset(); // the next start reads the stored choice
    // Written straight to the store without SetLanguage, so the Russian text can only come from
    // reading the stored choice.
    store_->SetString("LanguageKey", "Russian");
    EXPECT_EQ(LocalizationManager::Localize("Battle"), "Бой");
}

TEST_F(LocalizationTest, HandlersMayUnsubscribeWhileBeingNotified) {
    Write("Localization.json", kDocument);
    int calls = 0;
    LocalizationManager::HandlerId self = 0;
    // The id is known only after the handler has been added, so the handler takes self by
    // reference and reads it when it runs.
    self = LocalizationManager::AddLocalizationChangedHandler([&] {
        ++calls;
        LocalizationManager::RemoveLocalizationChangedHandler(self);
    });
    LocalizationManager::AddLocalizationChangedHandler([&] { ++calls; });
    LocalizationManager::SetLanguage("Russian");
    LocalizationManager::SetLanguage("English");
    // The first change calls both handlers, including the one after the handler that removes
    // itself; the second change calls only the one left: 2 + 1 = 3.
    EXPECT_EQ(calls, 3);
}

TEST_F(LocalizationTest, LanguageNames) {
    // These names select the tables in the source and must match its spelling exactly, so it is
    // "Spain" and not "Spanish". Numbers outside 1 to 15 give "none".
    const struct {
        int value;
        const char* name;
    } names[] = {{0, "none"},       {1, "English"},     {2, "Russian"}, {3, "Spain"},      {4, "Portugal"},
                 {5, "French"},     {6, "German"},      {7, "Italian"}, {8, "Indonesian"}, {9, "Hindi"},
                 {10, "Arab"},      {11, "Vietnamese"}, {12, "Thai"},   {13, "Turkish"},   {14, "Japanese"},
                 {15, "Ukrainian"}, {16, "none"},       {-1, "none"}};
    for (const auto& n : names) {
        EXPECT_EQ(LocalizationManager::GetLocalizationName(static_cast<Language>(n.value)), n.name)
            << n.value;
        // Values named "none" are left out, because several numbers share that name and it cannot
        // lead back to each of them.
        if (n.value >= 1 && n.value <= 15) {
            EXPECT_EQ(LocalizationManager::GetLocalizationName(std::string_view(n.name)),
                      static_cast<Language>(n.value));
        }
    }
    for (const char* unknown : {"Arabic", "Spanish", "spain", "", "none"})
        EXPECT_EQ(LocalizationManager::GetLocalizationName(std::string_view(unknown)), Language::none)
            << unknown;
}

// The authored document: complete in its six languages, and every placeholder formats.
TEST_F(LocalizationTest, AuthoredDocumentIsCompleteAndItsPlaceholdersFormat) {
    engine::Resources shipped; // the default roots: the game's own resources
    game::LocalizationResources::Use(&shipped);
    game::LocalizationTablePtr table;
    game::LocalizationJSONReader reader;
    ASSERT_TRUE(reader.ReadFile("Localization", table));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(lines_.empty()) << lines_.front();

    const auto& english = table->at("English");
    // A lower bound, because the loops below would pass without checking anything if the English
    // table were empty.
    EXPECT_GT(english.size(), 200u);
    for (const char* language : {"Russian", "Spain", "Portugal", "French", "German"}) {
        ASSERT_TRUE(table->contains(language)) << language;
        const auto& texts = table->at(language);
        // English sets the list of keys: each one needs a text in the other five languages, while
        // a key found only in another language is not noticed.
        for (const auto& [key, text] : english) {
            const auto it = texts.find(key);
            ASSERT_NE(it, texts.end()) << language << ": " << key;
            EXPECT_FALSE(it->second.empty()) << language << ": " << key;
            // The English text decides whether the translation is tried with arguments.
            const bool placeholder = text.find('{') != std::string::npos;
            if (placeholder) {
                // A translation may use the indexes 0 to 3 in any order. A text that needs a fifth
                // argument fails here until the list is made longer.
                const game::FormatArgument args[] = {12.0, 34.0, 56.0, 78.0}; // texts use up to four
                EXPECT_TRUE(game::CompositeFormat::Format(it->second, args))
                    << language << ": " << it->second;
            }
        }
    }

    // The manager still reads from the game's own resources, so these lookups go the whole way
    // from the document to the finished text.
    store_->SetString("LanguageKey", "Russian");
    EXPECT_EQ(LocalizationManager::Localize("Deathmatch"), "Бой насмерть");
    EXPECT_EQ(LocalizationManager::Localize("Buy for {0:0}", {450}), "Купить за 450");
}
