/*
 * Checks the achievements, event counts and scores of a player account, first in memory and then
 * in a file that is closed and opened again. Writes are accepted only while a player is signed in,
 * and they report refusal through their return value. Reads work without a sign-in, so the tests
 * use them to see what a refused or repeated write left behind. Each test makes its own service,
 * and the last one removes its file afterwards.
 */
#include "engine/platform/GameServices.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using engine::GameServices;
using ::testing::ElementsAre;

TEST(GameServices, ReportsNeedASignedInPlayer) {
    auto services = GameServices::InMemory();
    EXPECT_FALSE(services->IsSignedIn());
    EXPECT_FALSE(services->UnlockAchievement("quarrion.achievement.recruit"));
    EXPECT_FALSE(services->IncrementEvent("quarrion.event.video_reward"));
    EXPECT_FALSE(services->PostScore("quarrion.leaderboard.top_players", 10));
    EXPECT_FALSE(services->IsUnlocked("quarrion.achievement.recruit"));
    // A refused increment must leave no trace: the count reads 0 for an event that was never
    // recorded.
    EXPECT_EQ(services->EventCount("quarrion.event.video_reward"), 0);

    EXPECT_TRUE(services->SignIn());
    EXPECT_TRUE(services->UnlockAchievement("quarrion.achievement.recruit"));
    EXPECT_TRUE(services->IsUnlocked("quarrion.achievement.recruit"));
    services->SignOut();
    // Signing out stops new writes but keeps the record, so the earlier unlock is still listed and
    // the refused one is not.
    EXPECT_FALSE(services->UnlockAchievement("quarrion.achievement.sergeant"));
    EXPECT_THAT(services->UnlockedAchievements(), ElementsAre("quarrion.achievement.recruit"));
}

TEST(GameServices, ProgressOnlyRisesAndUnlocksOnceAtOneHundred) {
    auto services = GameServices::InMemory();
    services->SignIn();
    EXPECT_TRUE(services->ReportProgress("a.b", 40));
    EXPECT_TRUE(services->ReportProgress("a.b", 20)); // accepted, keeps 40
    EXPECT_DOUBLE_EQ(services->AchievementProgress("a.b"), 40.0);
    EXPECT_FALSE(services->IsUnlocked("a.b"));
    // Progress is capped: 250 is stored as 100.
    services->ReportProgress("a.b", 250);
    EXPECT_DOUBLE_EQ(services->AchievementProgress("a.b"), 100.0);
    // This achievement already stands at 100, so unlocking it again must not list it twice.
    // ElementsAre checks the order as well as the contents.
    services->UnlockAchievement("a.b");
    services->UnlockAchievement("c");
    EXPECT_THAT(services->UnlockedAchievements(), ElementsAre("a.b", "c"));
}

TEST(GameServices, EventsCountAndLeaderboardKeepsTheBestScore) {
    auto services = GameServices::InMemory();
    services->SignIn();
    services->IncrementEvent("event_video_reward");
    services->IncrementEvent("event_video_reward", 2);
    // A negative amount is refused whole, which leaves the count at 1 + 2 = 3.
    EXPECT_FALSE(services->IncrementEvent("event_video_reward", -5));
    EXPECT_EQ(services->EventCount("event_video_reward"), 3);
    // The second argument is what comes back while the board has no score.
    EXPECT_EQ(services->BestScore("top", -1), -1);
    services->PostScore("top", 500);
    services->PostScore("top", 120);
    EXPECT_EQ(services->BestScore("top"), 500);
}

TEST(GameServices, RefusesMalformedIdentifiers) {
    auto services = GameServices::InMemory();
    services->SignIn();
    // In turn: empty, with a space, with quotes and punctuation, with a line break, and one
    // character over the limit.
    for (const std::string& id :
         {std::string(), std::string("a b"), std::string("x'; DROP TABLE entries;--"),
          std::string("line\nbreak"), std::string(GameServices::kMaxIdLength + 1, 'a')}) {
        EXPECT_FALSE(services->UnlockAchievement(id)) << id;
        EXPECT_FALSE(services->IncrementEvent(id)) << id;
    }
    EXPECT_TRUE(services->UnlockedAchievements().empty());
    // The limit itself is still allowed.
    EXPECT_TRUE(services->UnlockAchievement(std::string(GameServices::kMaxIdLength, 'a')));
}

TEST(GameServices, AccountSurvivesAReopen) {
    // The process id keeps test runs that overlap from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("quarrion-game-services-" + std::to_string(::getpid()) + ".sqlite");
    // A file left by an earlier run with the same process id would bring its old account along.
    std::filesystem::remove(file);
    {
        // The inner scope destroys this service before the next one opens the file, so what is
        // read below has come from disk.
        auto services = GameServices::Open(file);
        services->SignIn();
        services->UnlockAchievement("quarrion.achievement.initiate");
        // At 30 of 100 this one stays locked, so the list read after the reopen must leave it out.
        services->ReportProgress("quarrion.achievement.killer", 30);
        services->IncrementEvent("quarrion.event.purchase_gold");
    }
    {
        auto services = GameServices::Open(file);
        EXPECT_FALSE(services->IsSignedIn()); // sign-in is per run
        EXPECT_THAT(services->UnlockedAchievements(), ElementsAre("quarrion.achievement.initiate"));
        EXPECT_DOUBLE_EQ(services->AchievementProgress("quarrion.achievement.killer"), 30.0);
        EXPECT_EQ(services->EventCount("quarrion.event.purchase_gold"), 1);
    }
    std::filesystem::remove(file);
    // SQLite keeps these side files next to a database in write-ahead mode. Removing a file that
    // does not exist is no error.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}
