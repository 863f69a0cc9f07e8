/*
 * Tests the three readers that turn CSV, JSON and asset files into one kind of table, from
 * language to key to text. Most cases write source files into the fixture's folder, read them by
 * name without the extension and look the texts up in the result. The static steps, such as
 * splitting CSV rows or parsing a JSON document, are also tested directly on strings. All of it
 * rests on the same rule as the manager: the first text of a key wins.
 */
#include "LocalizationFixture.h"
#include "game/Scripts/Localization/LocalizationCSVReader.h"
#include "game/Scripts/Localization/LocalizationJSONReader.h"
#include "game/Scripts/Localization/LocalizationSOReader.h"

using game::LocalizationCSVReader;
using game::LocalizationTablePtr;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The markers keep a missing language and a missing key apart from an empty text, which is a valid
// entry. Using find leaves the table unchanged, whereas operator[] would add what it looks for.
std::string Text(const LocalizationTablePtr& table, const std::string& language, const std::string& key) {
    const auto lang = table->find(language);
    if (lang == table->end())
        return "<no language>";
    const auto it = lang->second.find(key);
    return it == lang->second.end() ? "<no key>" : it->second;
}

} // namespace

TEST(LocalizationCsvTest, CellsSplitTrimAndUnquote) {
    // Blanks are trimmed outside quotes, and a doubled quote inside them stands for one. CR LF
    // within a quoted cell becomes a single line feed, blank lines give no row, and the last line
    // needs no line break. Empty cells are kept, so "k,," has three.
    const struct {
        const char* what;
        const char* text;
        Rows rows;
    } cases[] = {
        {"plain, trimmed", " a , b ,c\n", {{"a", "b", "c"}}},
        {"quoted comma and doubled quote", "k,\"one, \"\"two\"\"\"\n", {{"k", "one, \"two\""}}},
        {"quoted line breaks, CR LF",
         "k,\"line1\r\nline2\"\r\nk2,x\r\n",
         {{"k", "line1\nline2"}, {"k2", "x"}}},
        {"LF only and blank lines", "a,b\n\n\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"empty quoted cell", "k,\"\",x", {{"k", "", "x"}}},
        {"one quote character", "k,\"\"\"\"", {{"k", "\""}}},
        {"blanks around quotes", "k,  \"a,b\"  ", {{"k", "a,b"}}},
        {"empty cells kept", "k,,", {{"k", "", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationCSVReader::SplitRows(c.text), c.rows) << c.what;
}

TEST(LocalizationCsvTest, HeaderNamesTheLanguagesAndShortLinesGiveEmptyTexts) {
    game::LocalizationTable table;
    // The "short" row has no Russian cell and gets an empty text there, a row without a key is
    // dropped, and the fourth cell of "extra" is ignored because the header names no language for
    // it.
    LocalizationCSVReader::Merge("Key,English,Russian\n"
                                 "hello,Hello,Привет\n"
                                 "short,Only English\n"
                                 ",orphan,skipped\n"
                                 "extra,E,R,ignored\n"
                                 "hello,again,снова\n",
                                 table);
    // Checked before the lookups, because operator[] on the table would add a missing language and
    // change the count.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table["English"].at("hello"), "Hello");
    EXPECT_EQ(table["Russian"].at("hello"), "Привет") << "a repeated key keeps its first text";
    EXPECT_EQ(table["Russian"].at("short"), "");
    EXPECT_EQ(table["Russian"].at("extra"), "R");
    EXPECT_FALSE(table["English"].contains(""));
}

TEST_F(LocalizationTest, CsvReaderMergesEveryFileOfTheFolder) {
    Write("Csv/a.csv", "Key,English\nbattle,Battle\n");
    // The header of each file sets its own column order. The English text "Ignored" loses to
    // "Battle", so a.csv has to be merged before b.csv.
    Write("Csv/b.csv", "Key,Russian,English\r\nbattle,Бой,Ignored\r\nshop,Магазин,Shop\r\n");
    // Makes a folder that exists but holds no CSV file, which still counts as a successful read.
    Write("Empty/.keep", "");
    LocalizationCSVReader reader;
    LocalizationTablePtr table;
    ASSERT_TRUE(reader.Read("Csv", table));
    EXPECT_EQ(Text(table, "English", "battle"), "Battle");
    EXPECT_EQ(Text(table, "Russian", "battle"), "Бой");
    EXPECT_EQ(Text(table, "English", "shop"), "Shop");

    EXPECT_FALSE(reader.Read("NoSuchFolder", table));
    // A failed read leaves an empty table behind, not the texts of the read before it.
    EXPECT_TRUE(table->empty());
    // A name that leads out of the resources folder is refused.
    EXPECT_FALSE(reader.Read("../outside", table));
    ASSERT_TRUE(reader.Read("Empty", table));
}

TEST_F(LocalizationTest, JsonReaderKeepsItsFirstTableAndForceReadsAgain) {
    Write(
        "One.json",
        R"({"LocalizationItems":[{"Key":"k","LocalizationStrings":[{"Language":"English","Text":"one"}]}]})");
    Write(
        "Two.json",
        R"({"LocalizationItems":[{"Key":"k","LocalizationStrings":[{"Language":"English","Text":"two"}]}]})");
    game::LocalizationJSONReader reader;
    LocalizationTablePtr table;
    // A failed read is not kept as the first table, so the next Read still goes to its file.
    EXPECT_FALSE(reader.Read("Missing", table));
    ASSERT_TRUE(reader.Read("One", table));
    EXPECT_EQ(Text(table, "English", "k"), "one");
    // Read succeeds although the name differs, because the reader keeps one table whatever the
    // name; ReadForce is the way to replace it.
    ASSERT_TRUE(reader.Read("Two", table));
    EXPECT_EQ(Text(table, "English", "k"), "one") << "the cached table answers";
    ASSERT_TRUE(reader.ReadForce("Two", table));
    EXPECT_EQ(Text(table, "English", "k"), "two");
}

TEST_F(LocalizationTest, JsonWriteGivesADocumentThatReadsBack) {
    game::LocalizationTable table;
    // Keys "a" and "c" each exist in one language only, so the comparison after reading back also
    // shows that no empty entry is added for the other. The quotes and the line break test the
    // escaping.
    table["English"] = {{"a", "A \"quoted\"\nline"}, {"b", "B"}};
    table["Russian"] = {{"b", "Б"}, {"c", "В"}};
    ASSERT_TRUE(game::LocalizationJSONReader::Write("Out/Written", table));

    // Write adds the extension, creates the folder Out and puts the file under the StreamingAssets
    // folder chosen in SetUp.
    std::ifstream in(root_ / "StreamingAssets/Out/Written.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(game::LocalizationJSONReader::Parse(text, "written"), table);
    EXPECT_LT(text.find("\"a\""), text.find("\"c\"")) << "keys in the order first met";

    // Neither a step up to the parent folder nor an absolute path may take the file out of that
    // folder.
    EXPECT_FALSE(game::LocalizationJSONReader::Write("../escape", table));
    EXPECT_FALSE(game::LocalizationJSONReader::Write("/tmp/escape", table));
}

// Language may be a name or a number of this reader's own enumeration, where 3 is "Spanish", while
// LocalizationManager calls 3 "Spain". "Spain" is therefore unknown here and skipped, as is 99,
// and the Name field does not affect the result.
TEST_F(LocalizationTest, AssetReaderNamesLanguagesByTheEnumeration) {
    Write("Table.json", R"({"LocalizationData":[
        {"Key":"k","LocalizationStrings":[
            {"Name":"en","Language":"English","Text":"hello"},
            {"Name":"es","Language":3,"Text":"hola"},
            {"Name":"ar","Language":"Arabic","Text":"مرحبا"},
            {"Name":"bad","Language":"Spain","Text":"skipped"},
            {"Name":"bad","Language":99,"Text":"skipped"}]}]})");
    game::LocalizationSOReader reader;
    LocalizationTablePtr table;
    ASSERT_TRUE(reader.Read("Table", table));
    EXPECT_EQ(Text(table, "English", "k"), "hello");
    EXPECT_EQ(Text(table, "Spanish", "k"), "hola");
    EXPECT_EQ(Text(table, "Arabic", "k"), "مرحبا");
    // English, Spanish and Arabic: skipped entries must not leave an empty language behind.
    EXPECT_EQ(table->size(), 3u);
    EXPECT_TRUE(Logged("skipped"));
    EXPECT_FALSE(reader.Read("Missing", table));
}
