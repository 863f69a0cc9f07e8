/*
 * Checks that events, achievements and scores reach the game services only after Launch has signed
 * in, by reading them back from an in-memory service. The launch mark belongs to the process and
 * not to one test, so the fixture clears it before and after each.
 */
#include "game/Scripts/Manager/GooglePlayGameManager.h"

#include "tests/game/Manager/ManagerFixture.h"

using game::GooglePlayGameManager;

namespace {

class GooglePlayGameManagerTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The test keeps a share of the service, so it can read what arrived and sign out without
        // the manager's doing.
        services = std::shared_ptr<engine::GameServices>(engine::GameServices::InMemory());
        GooglePlayGameManager::UseService(services);
        GooglePlayGameManager::ResetLaunch();
    }
    void TearDown() override {
        GooglePlayGameManager::ResetLaunch();
        ManagerTest::TearDown();
    }
    std::shared_ptr<engine::GameServices> services;
};

} // namespace

TEST_F(GooglePlayGameManagerTest, EventsAreSentOnlyAfterTheLaunchSignsIn) {
    GooglePlayGameManager::SendEvent("quarrion.event.video_reward");
    GooglePlayGameManager::UnlockAchievement("quarrion.achievement.recruit");
    EXPECT_EQ(services->EventCount("quarrion.event.video_reward"), 0);
    EXPECT_FALSE(services->IsUnlocked("quarrion.achievement.recruit"));

    GooglePlayGameManager::Launch();
    EXPECT_TRUE(services->IsSignedIn());
    GooglePlayGameManager::SendEvent("quarrion.event.video_reward");
    GooglePlayGameManager::UnlockAchievement("quarrion.achievement.recruit");
    GooglePlayGameManager::AddScoreToLeaderboard("quarrion.leaderboard.top_players", 1200);
    // The count is 1 and not 2: the event sent before Launch was dropped, not held back for later.
    EXPECT_EQ(services->EventCount("quarrion.event.video_reward"), 1);
    EXPECT_TRUE(services->IsUnlocked("quarrion.achievement.recruit"));
    EXPECT_EQ(services->BestScore("quarrion.leaderboard.top_players"), 1200);

    // Every lobby entry launches again; only the first signs in.
    services->SignOut();
    GooglePlayGameManager::Launch();
    EXPECT_FALSE(services->IsSignedIn());
}
