// The lobby's reward box: its available look, the dialog it opens, collecting through the watch
// button, the time left while it waits, and the available look again once the wait is over.
#include "ProfileFixture.h"
#include "RewardsScene.h"
#include "game/Scripts/Manager/RewardBoxManager.h"
#include "game/data/GooglePlayGamesID.h"
#include "game/ui/RewardBoxDialog.h"
#include "game/ui/RewardBoxEntity.h"

#include <chrono>
#include <fmt/format.h>

using namespace std::chrono_literals;

namespace {

// Puts the box and its dialog into a scene over the profile's store. Tests press the widgets
// through the scene, move time with its Frame() and compare what is shown with the balance, the
// event count and the manager's delay.
class RewardBox : public rewardsui::ProfileTest {
protected:
    // The base comes first because it creates the store the scene is given. StartLobby() then sets
    // the timers and starting balances before the box is placed and launched.
    void SetUp() override {
        ProfileTest::SetUp();
        scene = std::make_unique<rewardsui::RewardsScene>(store_);
        StartLobby();
        box = scene->Place("Prefabs/UI/Rewards/RewardBox").GetComponent<game::RewardBoxEntity>();
        dialog = scene->Place("Prefabs/UI/Rewards/RewardBoxDialog").GetComponent<game::RewardBoxDialog>();
        ASSERT_TRUE(box != nullptr && dialog != nullptr);
        manager = game::RewardBoxManager::Instance();
        // With a reward of zero the balance checks could not tell a payment from none.
        ASSERT_GT(manager->reward.amount, 0);
        // The first test waits for Delay() - 2s, which has to be a positive time.
        ASSERT_GT(manager->Delay().TotalSeconds(), 2.0);
        box->Launch(); // the lobby's start
    }
    void TearDown() override {
        // The scene goes before the base drops the store and deletes its folder.
        scene.reset();
        ProfileTest::TearDown();
    }

    bool TitleShown() const { return box->titleText->GetGameObject().ActiveInHierarchy(); }
    bool TimerShown() const { return box->timerText->GetGameObject().ActiveInHierarchy(); }
    std::string Timer() const { return box->timerText->text; }
    // Hours are not wrapped at a day: 3725 s gives "01:02:05" and 100000 s gives "27:46:40".
    static std::string Clock(std::chrono::seconds left) {
        const auto h = std::chrono::duration_cast<std::chrono::hours>(left);
        const auto m = std::chrono::duration_cast<std::chrono::minutes>(left - h);
        return fmt::format("{:02}:{:02}:{:02}", h.count(), m.count(), (left - h - m).count());
    }
    // Fractions of a second are cut off, so 90.7 becomes 90.
    std::chrono::seconds Delay() const {
        return std::chrono::seconds(static_cast<long long>(manager->Delay().TotalSeconds()));
    }
    int EventCount() const {
        return static_cast<int>(
            services_->EventCount(game::GooglePlayGamesID::Instance().event_video_reward));
    }

    // The raw pointers below are looked up again for a new scene; once a scene is reset, those
    // taken from it must not be used.
    std::unique_ptr<rewardsui::RewardsScene> scene;
    game::RewardBoxEntity* box = nullptr;
    game::RewardBoxDialog* dialog = nullptr;
    game::RewardBoxManager* manager = nullptr;
};

TEST_F(RewardBox, CollectingShowsTheTimeLeftUntilTheBoxIsDueAgain) {
    const CurrencyType type = manager->reward.type;
    // Balances are compared with this value, since the lobby's start may already have given the
    // player some currency.
    const int before = Balance(type);
    scene->Frame(1ms); // a new player's box is due as soon as the clock moves on
    EXPECT_TRUE(box->IsShown());
    EXPECT_TRUE(TitleShown());
    EXPECT_FALSE(TimerShown());
    EXPECT_EQ(box->titleText->text, "Free Reward");

    // Opened and closed: nothing paid, still due.
    ASSERT_TRUE(scene->Click(*box));
    scene->Frame();
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->rewardText->text, fmt::format("+{}", manager->reward.amount));
    EXPECT_EQ(dialog->rewardIcon->sprite, game::CurrencyManager::GetCurrencyIcon(type));
    ASSERT_TRUE(scene->Click(*dialog->closeButton));
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(Balance(type), before);
    EXPECT_EQ(EventCount(), 0);

    // Watched: paid once, reported, closed, and the box waits.
    ASSERT_TRUE(scene->Click(*box));
    ASSERT_TRUE(scene->Click(*dialog->watchButton));
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(Balance(type), before + manager->reward.amount);
    EXPECT_EQ(EventCount(), 1);
    // Called directly, past the closed dialog and its button, so the refusal to pay again has to
    // come from the code behind them.
    dialog->ShowRewardVideo(); // a second watch before the wait is over
    EXPECT_EQ(Balance(type), before + manager->reward.amount);

    scene->Frame(1s);
    EXPECT_FALSE(box->IsShown());
    EXPECT_FALSE(TitleShown());
    EXPECT_TRUE(TimerShown());
    // One second of the wait has gone; a delay of 3600 s would show "00:59:59".
    EXPECT_EQ(Timer(), Clock(Delay() - 1s));
    // While it waits a press opens nothing.
    ASSERT_TRUE(scene->Click(*box));
    scene->Frame();
    EXPECT_FALSE(dialog->IsVisible());

    // Together with the second above, this leaves about one second: for a delay of 60 s, 1 + 58 =
    // 59 have passed. The next two seconds then carry the clock past the end.
    scene->Frame(Delay() - 2s);
    EXPECT_EQ(Timer(), "00:00:01");
    scene->Frame(2s);
    EXPECT_TRUE(box->IsShown());
    EXPECT_TRUE(TitleShown());
    EXPECT_FALSE(TimerShown());
    // Becoming due again pays nothing by itself.
    EXPECT_EQ(Balance(type), before + manager->reward.amount);
}

TEST_F(RewardBox, ABoxCollectedBeforeARestartStillWaitsAfterIt) {
    scene->Frame(1ms);
    ASSERT_TRUE(scene->Click(*box));
    ASSERT_TRUE(scene->Click(*dialog->watchButton));
    scene->Frame(10min);
    // Copied as text, because the label is destroyed with the scene on the next line.
    const std::string left = Timer();
    scene.reset();

    // The new scene gets the same store, so the wait can only come from what the first one saved
    // there. The wall clock is frozen, so the restart itself uses up no time and the two texts can
    // be compared exactly.
    scene = std::make_unique<rewardsui::RewardsScene>(store_);
    StartLobby();
    // Only the box is placed again; `dialog` and `manager` still point to the old scene's time and
    // are not used from here on.
    box = scene->Place("Prefabs/UI/Rewards/RewardBox").GetComponent<game::RewardBoxEntity>();
    box->Launch();
    scene->Frame();
    EXPECT_FALSE(box->IsShown());
    EXPECT_TRUE(TimerShown());
    EXPECT_EQ(Timer(), left);
}

} // namespace
