/*
 * Checks how typed preferences reach the key-value store and what comes back from it.
 * PreferenceManager has to flush with each write, whereas PlayerPrefsBool leaves that to a later
 * flush. Lists and wide numbers have no kind of their own in the store and travel as text, so the
 * tests look at that text and also plant damaged text. A failed parse gives the empty list or the
 * caller's default.
 */
#include "game/persistence/PreferenceManager.h"

#include "PersistenceFixture.h"
#include "game/persistence/PlayerPrefsBool.h"

using game::PreferenceManager;

using PreferenceManagerTest = PersistenceTest;

TEST_F(PreferenceManagerTest, EveryWriteIsFlushedAtOnce) {
    PreferenceManager::SetInt("i", 4);
    // Checked after every single write, because one later flush would also cover an earlier write
    // that had missed its own.
    EXPECT_FALSE(Store().HasPendingWrites());
    PreferenceManager::SetFloat("f", 1.5f);
    EXPECT_FALSE(Store().HasPendingWrites());
    PreferenceManager::SetString("s", "text");
    EXPECT_FALSE(Store().HasPendingWrites());
    PreferenceManager::SetBool("b", true);
    EXPECT_FALSE(Store().HasPendingWrites());
    PreferenceManager::SetList("l", {"x"});
    EXPECT_FALSE(Store().HasPendingWrites());
    PreferenceManager::DeleteKey("i");
    EXPECT_FALSE(Store().HasPendingWrites());

    EXPECT_FALSE(PreferenceManager::HasKey("i"));
    EXPECT_FLOAT_EQ(PreferenceManager::GetFloat("f", 0.0f), 1.5f);
    EXPECT_EQ(PreferenceManager::GetString("s", ""), "text");
    EXPECT_EQ(Store().GetInt("b", -1), 1);
    EXPECT_TRUE(PreferenceManager::GetBool("b", false));
    EXPECT_TRUE(PreferenceManager::GetBool("absent", true));

    game::PlayerPrefsBool::SetBool("unflushed", true);
    EXPECT_TRUE(Store().HasPendingWrites()) << "PlayerPrefsBool does not flush";
}

TEST_F(PreferenceManagerTest, ListsAreStoredCompactlyAndReadBackInOrder) {
    PreferenceManager::SetList("l", {"b", "a"});
    // The exact text is the storage format, so extra spaces or another member name would fail
    // here.
    EXPECT_EQ(Store().GetString("l"), R"({"list":["b","a"]})");
    EXPECT_EQ(PreferenceManager::GetList("l"), (std::vector<std::string>{"b", "a"}));

    // Quotes, commas and line breaks would split or end a naively joined list. The empty first
    // entry has to survive as an entry, too.
    const std::vector<std::string> awkward{"", "quote \" and , comma", "Привет", "line\nbreak"};
    PreferenceManager::SetList("l", awkward);
    EXPECT_EQ(PreferenceManager::GetList("l"), awkward);

    EXPECT_TRUE(PreferenceManager::GetList("absent").empty());
    Store().SetString("empty", "");
    EXPECT_TRUE(PreferenceManager::GetList("empty").empty());
}

TEST_F(PreferenceManagerTest, ATextThatIsNoListEncodingReadsAsAnEmptyList) {
    // 5000 nested brackets are balanced, so only the depth and the missing object make this text
    // unusual. Parsing it must not exhaust the stack.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // One bad entry voids the whole list: ["a",null] gives an empty list, not {"a"}.
    for (const std::string text :
         {"not json", "[]", R"("list")", R"({"list":"a"})", R"({"list":[1]})", R"({"list":["a",null]})",
          R"({"other":["a"]})", R"({"list":["a"])", "{\"list\":[\"\xff\"]}", deep.c_str()}) {
        Store().SetString("l", text);
        EXPECT_TRUE(PreferenceManager::GetList("l").empty()) << text.substr(0, 40);
    }
    Store().SetInt("l", 3); // written as another kind
    EXPECT_TRUE(PreferenceManager::GetList("l").empty());
}

TEST_F(PreferenceManagerTest, ListTextsThatAreNotUtf8StillWrite) {
    PreferenceManager::SetList("l", {"ok", "bad \xff byte"});
    const auto read = PreferenceManager::GetList("l");
    // The byte 0xFF can't occur in UTF-8. It must not cost the list its length or the entry beside
    // it, but what the second entry reads back as is left open.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], "ok");
}

TEST_F(PreferenceManagerTest, WideNumbersAreStoredAsDecimalText) {
    using game::PlayerPrefs;
    // This number is far above the int32_t limit of 2147483647, so the store's int kind could not
    // hold it.
    PlayerPrefs::SetInt64("moment", 1766491200123LL);
    EXPECT_EQ(Store().GetString("moment"), "1766491200123");
    EXPECT_EQ(PlayerPrefs::GetInt64("moment", 0), 1766491200123LL);
    PlayerPrefs::SetInt64("low", INT64_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt64("low", 0), INT64_MIN);

    // The comparison is exact, so the text needs enough digits to give back the same double. A
    // third, for example, would not survive being cut to six digits.
    for (const double value : {0.1, -2.5e-300, 1.0 / 3.0, 123456789.0}) {
        PlayerPrefs::SetDouble("d", value);
        EXPECT_EQ(PlayerPrefs::GetDouble("d", 0.0), value) << Store().GetString("d");
    }
    PlayerPrefs::SetDouble("d", 0.25);
    EXPECT_EQ(Store().GetString("d"), "0.25");

    EXPECT_EQ(PlayerPrefs::GetInt64("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetDouble("absent", 1.5), 1.5);
    // The whole text has to be one decimal integer in range. "12x" is not read as 12, a leading
    // space is refused, and 9223372036854775808 is one more than INT64_MAX.
    for (const char* text : {"", "12x", " 12", "9223372036854775808", "1e5"}) {
        Store().SetString("bad", text);
        EXPECT_EQ(PlayerPrefs::GetInt64("bad", -1), -1) << text;
    }
    Store().SetString("bad", "not a number");
    EXPECT_EQ(PlayerPrefs::GetDouble("bad", 2.0), 2.0);
}
