/*
 * Pins how the stored player profile changes and which changes report an achievement. Level and
 * kill changes report their milestones as they happen, while wins report when the total is read.
 * The fixture signs in to an in-memory service before each test, because nothing is reported
 * without a sign-in. The unlocked list keeps the order in which achievements came, and the
 * expectations rely on that order.
 */
#include "game/Scripts/Manager/PlayerManager.h"

#include "engine/platform/GameServices.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "tests/game/Manager/ManagerFixture.h"

#include <gmock/gmock.h>
#include <regex>

using game::LaunchManager;
using game::PlayerManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PlayerManagerTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        services = std::shared_ptr<engine::GameServices>(engine::GameServices::InMemory());
        // The service must be in place and the launch mark cleared before Launch; otherwise the
        // sign-in would go to another service or be skipped as already done.
        game::GooglePlayGameManager::UseService(services);
        game::GooglePlayGameManager::ResetLaunch();
        game::GooglePlayGameManager::Launch();
    }
    void TearDown() override {
        game::GooglePlayGameManager::UseService(nullptr);
        game::GooglePlayGameManager::ResetLaunch();
        ManagerTest::TearDown();
    }
    std::vector<std::string> Unlocked() const { return services->UnlockedAchievements(); }

    std::shared_ptr<engine::GameServices> services;
};

} // namespace

TEST_F(PlayerManagerTest, NewProfileReadsTheDefaults) {
    EXPECT_EQ(PlayerManager::GetLevel(), 1);
    EXPECT_EQ(PlayerManager::GetExp(), 0);
    EXPECT_EQ(PlayerManager::GetSkinType(), 0);
    EXPECT_EQ(PlayerManager::GetSkinIndex(), 1);
    EXPECT_EQ(PlayerManager::GetKillsCount(), 0);
    EXPECT_EQ(PlayerManager::GetTotalWins(), 0);
    EXPECT_EQ(PlayerManager::GetMaxMoneyAmount(), 0);
    // 0 lies one below the starting level, so a fresh profile counts level 1 itself as not yet
    // acknowledged.
    EXPECT_EQ(PlayerManager::GetLastLevelBeforeMatch(), 0);
    EXPECT_THAT(Unlocked(), IsEmpty()); // reading reports nothing
}

TEST_F(PlayerManagerTest, GuestNickIsGeneratedOnceAndKept) {
    const std::string nick = PlayerManager::GetNick();
    // The pattern admits Guest-0 to Guest-999 without leading zeros.
    EXPECT_TRUE(std::regex_match(nick, std::regex("Guest-(0|[1-9][0-9]{0,2})"))) << nick;
    EXPECT_EQ(Store().GetString("PLAYER_NICK_KEY"), nick);
    EXPECT_FALSE(Store().HasPendingWrites()); // flushed
    EXPECT_EQ(PlayerManager::GetNick(), nick);
    PlayerManager::SetNick("Ranger");
    EXPECT_EQ(PlayerManager::GetNick(), "Ranger");
    PlayerManager::SetNick("");
    // An empty nick does not stick: the next read gives a name all the same.
    EXPECT_NE(PlayerManager::GetNick(), "");
}

TEST_F(PlayerManagerTest, AddExpGainsAtMostOneLevelPerCall) {
    struct Step {
        int add;
        int level, exp;
    };
    // The experience needed grows by 100 a level, from 200 at level 1 to 500 at level 4, and has
    // to be exceeded, not just met. It is then subtracted: 200 + 1 = 201 leaves 1 at level 2, and
    // 1 + 999 = 1000 less 300 leaves 700 at level 3.
    const Step steps[] = {
        {200, 1, 200},                  // 200 is not above the 200 needed at level 1
        {1, 2, 1},       {999, 3, 700}, // 1000 > 300: one level, the rest carried
        {0, 4, 300},                    // 700 > 400: the carried rest levels up on the next call
        {0, 4, 300},                    // 300 is not above 500
        {-400, 4, -100},
    };
    // All steps work on one profile, so each expected pair builds on the one before. The last step
    // shows that a loss never takes a level back: 300 - 400 leaves -100 at level 4.
    for (const Step& step : steps) {
        PlayerManager::AddExp(step.add);
        EXPECT_EQ(PlayerManager::GetLevel(), step.level) << "after +" << step.add;
        EXPECT_EQ(PlayerManager::GetExp(), step.exp) << "after +" << step.add;
    }
}

TEST_F(PlayerManagerTest, LevelMilestonesReachTheGameServices) {
    PlayerManager::SetLevel(4);
    PlayerManager::SetExp(450);
    // A level gained through experience reports its milestone just as one set directly does.
    PlayerManager::AddExp(100); // 550 > 500: level 5
    EXPECT_EQ(PlayerManager::GetLevel(), 5);
    EXPECT_THAT(Unlocked(), ElementsAre("quarrion.achievement.sergeant"));
    PlayerManager::AddLevel(); // 6: nothing
    EXPECT_THAT(Unlocked(), ElementsAre("quarrion.achievement.sergeant"));
    // Going down from 6 to 1 still reports the milestone of level 1, so the level set is what
    // counts, not the direction. The achievement for level 5 stays first in the list because it
    // was unlocked first.
    for (int level : {1, 10, 25, 50})
        PlayerManager::SetLevel(level);
    EXPECT_THAT(Unlocked(), ElementsAre("quarrion.achievement.sergeant", "quarrion.achievement.recruit",
                                        "quarrion.achievement.lieutenant", "quarrion.achievement.colonel",
                                        "quarrion.achievement.general"));
}

TEST_F(PlayerManagerTest, KillMilestonesNeedAnExactHit) {
    PlayerManager::SetKillsCount(9);
    PlayerManager::AddKillsCount(2); // jumps over 10
    EXPECT_EQ(PlayerManager::GetKillsCount(), 11);
    EXPECT_THAT(Unlocked(), IsEmpty());
    // Back at 9, a single kill lands on 10 and unlocks what the jump to 11 had missed.
    PlayerManager::SetKillsCount(9);
    PlayerManager::AddKillsCount(1);
    EXPECT_THAT(Unlocked(), ElementsAre("quarrion.achievement.cleaner"));
    // 1 and 250 are milestones too; they follow the one for 10 kills because they are reached
    // later in this test.
    PlayerManager::SetKillsCount(0);
    PlayerManager::AddKillsCount(1);
    PlayerManager::SetKillsCount(249);
    PlayerManager::AddKillsCount(1);
    EXPECT_THAT(Unlocked(), ElementsAre("quarrion.achievement.cleaner", "quarrion.achievement.initiate",
                                        "quarrion.achievement.berserk"));
    EXPECT_EQ(Store().GetInt("Player Kills Key"), 250); // cached, written through
}

TEST_F(PlayerManagerTest, WinMilestonesCountEveryModeOnRead) {
    PlayerManager::AddDeathmatchWins(2);
    PlayerManager::AddTeammatchWins(1);
    PlayerManager::AddDuelWins(1);
    PlayerManager::AddCaptureFlagWins(1);
    EXPECT_THAT(Unlocked(), IsEmpty()); // adding wins reports nothing by itself
    // The read itself sums the modes, 2 + 1 + 1 + 1 = 5, and reports the milestone, so a win total
    // that nobody asks for unlocks nothing. The second batch adds 5 more and brings the next
    // milestone at 10.
    EXPECT_EQ(PlayerManager::GetTotalWins(), 5);
    EXPECT_THAT(Unlocked(), ElementsAre("quarrion.achievement.warrior"));
    PlayerManager::AddSurvivalWins(1);
    PlayerManager::AddBossWins(1);
    PlayerManager::AddSiegeWins(1);
    PlayerManager::AddBattleRoyaleWins(2);
    EXPECT_EQ(PlayerManager::GetTotalWins(), 10);
    EXPECT_THAT(Unlocked(), ElementsAre("quarrion.achievement.warrior", "quarrion.achievement.winner"));
}

TEST_F(PlayerManagerTest, MilestonesAreNotReportedWithoutSignIn) {
    services->SignOut();
    // One kill is a milestone, so the empty list comes from the missing sign-in and not from the
    // count.
    PlayerManager::AddKillsCount(1);
    EXPECT_THAT(Unlocked(), IsEmpty());
    EXPECT_EQ(PlayerManager::GetKillsCount(), 1); // the profile changes all the same
}

TEST_F(PlayerManagerTest, SkinIsFlushedAndCountersTakeAnyAmount) {
    // Values are stored as given, with no lower limit: a skin of -1 reads back as -1, and 3 - 5
    // deaths leave -2. Callers have to keep them in range themselves.
    PlayerManager::SetSkinType(-1);
    PlayerManager::SetSkinIndex(-1);
    EXPECT_FALSE(Store().HasPendingWrites());
    EXPECT_EQ(PlayerManager::GetSkinType(), -1);
    EXPECT_EQ(PlayerManager::GetSkinIndex(), -1);
    PlayerManager::AddDeathsCount(3);
    PlayerManager::AddDeathsCount(-5);
    PlayerManager::AddScoresCount(40);
    PlayerManager::AddTotalGamesCount(1);
    EXPECT_EQ(PlayerManager::GetDeathsCount(), -2);
    EXPECT_EQ(PlayerManager::GetScoresCount(), 40);
    EXPECT_EQ(PlayerManager::GetTotalGamesCount(), 1);
}

TEST_F(PlayerManagerTest, LaunchFlagHoldsUntilTheFirstCountedLobbyEntry) {
    EXPECT_TRUE(LaunchManager::IsGameLaunch());
    EXPECT_TRUE(LaunchManager::IsFirstLaunch());
    // One count ends both states: the process is past its launch and the profile past its first
    // one. No write may be left pending afterwards, so the amount survives if the process ends
    // here.
    LaunchManager::AddLaunchAmount();
    EXPECT_FALSE(LaunchManager::IsGameLaunch());
    EXPECT_FALSE(LaunchManager::IsFirstLaunch());
    EXPECT_FALSE(Store().HasPendingWrites());
    LaunchManager::AddLaunchAmount();
    EXPECT_EQ(LaunchManager::GetLaunchAmount(), 2);
    EXPECT_FALSE(LaunchManager::IsGameLaunch());
}
