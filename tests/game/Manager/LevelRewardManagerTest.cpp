#include "game/Scripts/Manager/LevelRewardManager.h"

#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/GameDataBase.h"
#include "game/persistence/CacheUtil.h"
#include "tests/game/Manager/ManagerFixture.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

using game::CurrencyManager;
using game::LevelRewardManager;
using game::PlayerManager;
using CurrencyType = game::CurrencyData::CurrencyType;

namespace {

game::LevelRewardData Row(int level, std::vector<game::LevelRewardData::Rewards> rewards) {
    game::LevelRewardData row;
    row.reachLevel = level;
    row.rewards = std::move(rewards);
    return row;
}

class LevelRewardTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        rewards.levelRewardData = {Row(2, {{CurrencyType::GOLD, 100}, {CurrencyType::KEYS, 3}}),
                                   Row(4, {{CurrencyType::DIAMOND, 5}, {CurrencyType::GOLD, 250}})};
    }
    static int Gold() { return CurrencyManager::GetCurrency(CurrencyType::GOLD); }
    game::LevelRewardsData rewards;
};

} // namespace

TEST_F(LevelRewardTest, OneDialogPerRewardedLevelSinceTheLastAcknowledged) {
    PlayerManager::SetLevel(4);
    auto offer = LevelRewardManager::CheckRewardLevel(rewards);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->levelReward, 2);
    ASSERT_EQ(offer->entries.size(), 2u);
    EXPECT_EQ(offer->entries[0].text, "+ 100");
    EXPECT_TRUE(offer->entries[0].shown);
    EXPECT_FALSE(offer->entries[1].shown); // keys: an empty entry, nothing paid
    EXPECT_EQ(offer->entries[1].text, "");
    EXPECT_EQ(Gold(), 100); // credited when the dialog opens
    EXPECT_EQ(CurrencyManager::GetCurrency(CurrencyType::KEYS), 0);

    offer = LevelRewardManager::Accept(rewards, offer->levelReward);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->levelReward, 4);
    EXPECT_EQ(Gold(), 350);
    EXPECT_EQ(CurrencyManager::GetCurrency(CurrencyType::DIAMOND), 5);
    EXPECT_FALSE(LevelRewardManager::Accept(rewards, offer->levelReward));
    EXPECT_EQ(PlayerManager::GetLastLevelBeforeMatch(), 4);
    EXPECT_FALSE(LevelRewardManager::CheckRewardLevel(rewards));
}

TEST_F(LevelRewardTest, RangesWithoutARowShowNothingAndChangeNothing) {
    rewards.levelRewardData = {Row(3, {{CurrencyType::GOLD, 30}})};
    PlayerManager::SetLastLevelBeforeMatch(2);
    PlayerManager::SetLevel(3);
    auto offer = LevelRewardManager::CheckRewardLevel(rewards);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->levelReward, 3);
    EXPECT_FALSE(LevelRewardManager::Accept(rewards, 3));

    PlayerManager::SetLastLevelBeforeMatch(3);
    PlayerManager::SetLevel(5); // levels 4 and 5 have no row
    EXPECT_FALSE(LevelRewardManager::CheckRewardLevel(rewards));
    EXPECT_EQ(PlayerManager::GetLastLevelBeforeMatch(), 3);
    EXPECT_EQ(Gold(), 30);
    PlayerManager::SetLevel(1); // a new profile: level 1 over 0, and no row for level 1
    PlayerManager::SetLastLevelBeforeMatch(0);
    EXPECT_FALSE(LevelRewardManager::CheckRewardLevel(rewards));
}

// A save file edited or damaged to an acknowledged level far below the level: the range spans
// billions of levels; the dialog still opens at once on the lowest rewarded one, and the first row
// of a level is the one paid.
TEST_F(LevelRewardTest, AHugeRangeOfLevelsFindsTheLowestRewardedLevelAtOnce) {
    rewards.levelRewardData.insert(rewards.levelRewardData.begin() + 1, Row(2, {{CurrencyType::GOLD, 9}}));
    PlayerManager::SetLastLevelBeforeMatch(INT32_MIN);
    PlayerManager::SetLevel(INT32_MAX);
    auto offer = LevelRewardManager::CheckRewardLevel(rewards);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->levelReward, 2);
    EXPECT_EQ(Gold(), 100);
    offer = LevelRewardManager::Accept(rewards, offer->levelReward);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->levelReward, 4);
    EXPECT_FALSE(LevelRewardManager::Accept(rewards, 4));
}

// The app closed (or was killed) while the level 2 dialog was open: the next start must neither
// pay level 2 again nor lose what it paid.
TEST_F(LevelRewardTest, ARestartWithTheDialogOpenDoesNotPayTwice) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("quarrion-level-reward-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    auto store = std::make_shared<engine::KeyValueStore>(file);
    game::PlayerPrefs::UseStore(store);
    PlayerManager::SetLevel(4);
    game::PlayerPrefs::Save();
    ASSERT_TRUE(LevelRewardManager::CheckRewardLevel(rewards)); // the level 2 dialog, 100 gold paid

    // Killed: only what reached the disk counts. Another connection sees exactly that.
    {
        engine::KeyValueStore disk(file);
        EXPECT_EQ(disk.GetInt("PLAYER_CURRENCY_KEY_GOLD"), 100);
        EXPECT_EQ(disk.GetInt("LastLevelBeforeMatch"), 2);
    }
    // Closed and started again.
    store.reset();
    game::PlayerPrefs::UseStore(std::make_shared<engine::KeyValueStore>(file));
    game::LaunchManager::_IsGameLaunch = true;
    auto offer = LevelRewardManager::CheckRewardLevel(rewards);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->levelReward, 4); // "Accept" was never pressed, yet level 2 is not offered again
    EXPECT_EQ(Gold(), 350);

    game::PlayerPrefs::UseStore(nullptr);
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}

TEST_F(LevelRewardTest, TheLobbyCheckReadsTheCatalogueRows) {
    const auto& rows = game::GameDataBase::Instance().levelRewardsData;
    ASSERT_TRUE(rows && !rows->levelRewardData.empty());
    const game::LevelRewardData& first = rows->levelRewardData.front();
    PlayerManager::SetLastLevelBeforeMatch(first.reachLevel - 1);
    PlayerManager::SetLevel(first.reachLevel);
    const auto offer = LevelRewardManager::CheckRewardLevel();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->levelReward, first.reachLevel);
    EXPECT_EQ(offer->entries.size(), first.rewards.size());
    EXPECT_FALSE(LevelRewardManager::Accept(first.reachLevel));
}
