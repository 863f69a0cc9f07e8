/*
 * Checks the cache that sits between the game and the key-value store by driving one side and
 * looking at the other. Raw values are planted or read through Store() and compared with what
 * CacheUtil answers, which tells a cached answer from a stored one. A first read fills the cache,
 * a write reaches both places without a flush, and a deletion through PreferenceManager has to
 * clear both. Reads of stored keys pass a default that differs from the stored value, since an
 * equal default would hide a lost entry.
 */
#include "game/persistence/CacheUtil.h"

#include "PersistenceFixture.h"
#include "game/persistence/PlayerPrefsBool.h"
#include "game/persistence/PreferenceManager.h"

#include <climits>

using game::CacheUtil;

using CacheUtilTest = PersistenceTest;

TEST_F(CacheUtilTest, FirstReadFixesTheValueUntilASetReplacesIt) {
    EXPECT_EQ(CacheUtil::Get("k", 5), 5);
    EXPECT_EQ(CacheUtil::Get("k", 7), 5) << "the first default stays cached";
    EXPECT_FALSE(Store().HasKey("k")) << "reading does not write the default";

    Store().SetInt("k", 40); // behind the cache's back: the cached value still answers
    EXPECT_EQ(CacheUtil::Get("k", 7), 5);

    CacheUtil::Set("k", 9);
    EXPECT_EQ(CacheUtil::Get("k", 5), 9);
    EXPECT_EQ(CacheUtil::Get("k", 7), 9);
    EXPECT_EQ(Store().GetInt("k", 0), 9);
    EXPECT_TRUE(Store().HasPendingWrites()) << "a cached write does not flush";
}

TEST_F(CacheUtilTest, EachTypeHasItsOwnCacheAndReadsTheStoreOnce) {
    Store().SetFloat("volume", 0.25f);
    Store().SetString("nick", "Player");
    EXPECT_FLOAT_EQ(CacheUtil::Get("volume", 1.0f), 0.25f);
    EXPECT_EQ(CacheUtil::Get("nick", "x"), "Player");
    EXPECT_EQ(CacheUtil::Get("absent", std::string("fallback")), "fallback");

    CacheUtil::Set("nick", "Other");
    CacheUtil::Set("volume", 0.5f);
    EXPECT_EQ(Store().GetString("nick"), "Other");
    EXPECT_FLOAT_EQ(Store().GetFloat("volume"), 0.5f);
    EXPECT_EQ(CacheUtil::Get("nick", ""), "Other");
}

TEST_F(CacheUtilTest, AddCountsThroughTheCacheAndWrapsAt32Bits) {
    CacheUtil::Add("kills", 3);
    CacheUtil::Add("kills", 3);
    EXPECT_EQ(CacheUtil::Get("kills", 0), 6);
    EXPECT_EQ(Store().GetInt("kills", 0), 6);

    // INT_MAX is 2147483647 and one more has to give -2147483648. Signed overflow is undefined in
    // C++, so the sum can't be a plain int addition.
    CacheUtil::Set("big", INT_MAX);
    CacheUtil::Add("big", 1);
    EXPECT_EQ(CacheUtil::Get("big", 0), INT_MIN);
}

TEST_F(CacheUtilTest, BoolsAreStoredAsOneOrZero) {
    CacheUtil::Set("on", true);
    CacheUtil::Set("off", false);
    // The default -1 is neither 1 nor 0, so a key that was not written can't pass for a stored
    // false.
    EXPECT_EQ(Store().GetInt("on", -1), 1);
    EXPECT_EQ(Store().GetInt("off", -1), 0);

    Store().SetInt("two", 2);
    EXPECT_TRUE(CacheUtil::Get("two", false)) << "any non-zero integer is true";
    EXPECT_TRUE(CacheUtil::GetBool("two", false));
    // The same absent key answers true and then false. Unlike Get, GetBool does not hold on to the
    // first default it was given.
    EXPECT_TRUE(CacheUtil::GetBool("absent", true));
    EXPECT_FALSE(CacheUtil::GetBool("absent", false));

    EXPECT_FALSE(game::PlayerPrefsBool::GetBool("absent"));
    EXPECT_TRUE(game::PlayerPrefsBool::GetBool("absent", true));
    game::PlayerPrefsBool::SetBool("flag", true);
    EXPECT_EQ(Store().GetInt("flag", -1), 1);
    EXPECT_TRUE(game::PlayerPrefsBool::GetBool("flag"));
}

TEST_F(CacheUtilTest, DeletingAllKeysEmptiesEveryCache) {
    CacheUtil::Set("stat", 12);
    CacheUtil::Set("rate", 2.5f);
    CacheUtil::Set("name", "n");
    CacheUtil::Set("flag", true);

    game::PreferenceManager::DeleteAll();

    EXPECT_EQ(Store().Count(), 0u);
    EXPECT_EQ(CacheUtil::Get("stat", 1), 1);
    EXPECT_FLOAT_EQ(CacheUtil::Get("rate", 1.0f), 1.0f);
    EXPECT_EQ(CacheUtil::Get("name", "d"), "d");
    EXPECT_FALSE(CacheUtil::Get("flag", false));
    EXPECT_EQ(Store().Count(), 0u) << "no stale value was written back";
}

TEST_F(CacheUtilTest, DeletingOneKeyForgetsItsCachedValue) {
    CacheUtil::Set("stat", 12);
    CacheUtil::Set("other", 3);
    game::PreferenceManager::DeleteKey("stat");
    // The old value was 12, so an answer of 1 needs both the stored and the cached copy gone,
    // while "other" keeps its 3.
    EXPECT_EQ(CacheUtil::Get("stat", 1), 1);
    EXPECT_EQ(CacheUtil::Get("other", 0), 3);
}
