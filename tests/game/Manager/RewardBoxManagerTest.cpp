/*
 * Holds the reward box to its waiting time on a clock moved by hand: collecting pays at once and
 * shuts the box, and it opens again when the clock has passed the end of the delay.
 */
#include "game/Scripts/Manager/RewardBoxManager.h"

#include "tests/game/Manager/RewardsFixture.h"

using game::RewardBoxManager;
using namespace std::chrono_literals;

namespace {

class RewardBoxTest : public RewardsTest {};

} // namespace

TEST_F(RewardBoxTest, CollectedBoxWaitsItsDelay) {
    RewardBoxManager* box = RewardBoxManager::Instance();
    ASSERT_NE(box, nullptr);
    // The authored box: 30 minutes.
    EXPECT_EQ(box->Delay(), game::TimeSpan(0, 30, 0));
    box->reward = {CurrencyType::DIAMOND, 5};

    EXPECT_FALSE(RewardBoxManager::IsRewardAvailable()); // the first-run moment itself
    Advance(1ms);
    EXPECT_TRUE(RewardBoxManager::IsRewardAvailable());

    box->RewardSuccessAction();
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 5);
    EXPECT_FALSE(RewardBoxManager::IsRewardAvailable());
    Advance(1s);
    EXPECT_EQ(RewardBoxManager::TimerText(), "00:29:59");
    // Together with the second before, 29 minutes 59 seconds have gone by, one second short of the
    // delay.
    Advance(29min + 58s);
    EXPECT_EQ(RewardBoxManager::TimerText(), "00:00:01");
    EXPECT_FALSE(RewardBoxManager::IsRewardAvailable());
    Advance(1s + 1ms);
    EXPECT_TRUE(RewardBoxManager::IsRewardAvailable());
}

TEST_F(RewardBoxTest, DebuggingAidsSetShortAndLongWaits) {
    RewardBoxManager* box = RewardBoxManager::Instance();
    // ResetTime leaves a wait that is over just after three seconds, while SetTime puts a full
    // hour on the timer.
    box->ResetTime();
    Advance(3s + 1ms);
    EXPECT_TRUE(RewardBoxManager::IsRewardAvailable());
    box->SetTime();
    EXPECT_EQ(RewardBoxManager::TimerText(), "01:00:00");
}
