// The rewards view as a player uses it: opened with its button, its daily chain and timed rewards
// drawn from the authored lists, collected with the rows' buttons, unlocking as the clock moves.
#include "ProfileFixture.h"
#include "RewardsScene.h"
#include "game/Scripts/Manager/DailyRewardManager.h"
#include "game/Scripts/Manager/TimeRewardManager.h"
#include "game/ui/RewardViewUI.h"

#include <chrono>
#include <fmt/format.h>
#include <vector>

using namespace std::chrono_literals;
using game::RewardEntry;
using game::RewardViewUI;

namespace {

class RewardView : public rewardsui::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        scene = std::make_unique<rewardsui::RewardsScene>(store_);
        StartLobby();
        engine::GameObject& placed = scene->Place("Prefabs/UI/Rewards/RewardView");
        // A row left in the list by whoever laid the scene out.
        engine::Instantiate(*engine::Template::Load(RewardViewUI::kEntryPrefab),
                            &placed.GetComponent<RewardViewUI>()->dailyContent->GetTransform());
        // The lobby's scene names its menu button as the view's open button.
        placed.GetComponent<RewardViewUI>()->openButton = scene->openButton->GetHandleAs<engine::Button>();
        view = RewardViewUI::Instance();
        ASSERT_EQ(view, placed.GetComponent<RewardViewUI>());
    }
    void TearDown() override {
        scene.reset();
        ProfileTest::TearDown();
    }

    void Open() {
        ASSERT_TRUE(scene->Click(*scene->openButton));
        ASSERT_TRUE(view->IsVisible());
    }
    struct Row {
        std::string caption, reward;
        int icon = -1; // the only icon shown; -1 none or several
        bool taken = false, collectable = false;
    };
    static Row Read(const RewardEntry& entry) {
        Row row{entry.time->text, entry.reward->text};
        int shown = 0;
        for (std::size_t i = 0; i < entry.iconList.size(); ++i)
            if (entry.iconList[i]->GetGameObject().ActiveInHierarchy()) {
                row.icon = static_cast<int>(i);
                ++shown;
            }
        if (shown != 1)
            row.icon = -1;
        row.taken = entry.toggle->IsOn();
        row.collectable = entry.getButton->IsInteractable();
        return row;
    }
    std::vector<Row> Daily() const {
        std::vector<Row> rows;
        for (const auto& entry : view->DailyEntries())
            rows.push_back(Read(*entry));
        return rows;
    }
    std::vector<Row> Timed() const {
        std::vector<Row> rows;
        for (const auto& entry : view->TimeEntries())
            rows.push_back(Read(*entry));
        return rows;
    }
    bool Collect(const std::vector<engine::Handle<RewardEntry>>& list, std::size_t index) {
        return index < list.size() && scene->Click(*list[index]->getButton);
    }

    std::unique_ptr<rewardsui::RewardsScene> scene;
    RewardViewUI* view = nullptr;
};

TEST_F(RewardView, OpensWithEveryAuthoredRowAndNoPlacedOnes) {
    const auto& dailyData = game::DailyRewardManager::Instance()->dataList;
    const auto& timedData = game::TimeRewardManager::Instance()->dataList;
    ASSERT_GE(dailyData.size(), 7u);
    ASSERT_GE(timedData.size(), 4u);
    EXPECT_FALSE(view->IsVisible());
    Open();
    scene->Frame();

    const std::vector<Row> daily = Daily();
    ASSERT_EQ(daily.size(), dailyData.size());
    for (std::size_t i = 0; i < daily.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(daily[i].caption, fmt::format("Day {}", dailyData[i].day));
        EXPECT_EQ(daily[i].reward, fmt::format("+{}", dailyData[i].rewardValue));
        EXPECT_EQ(daily[i].icon, static_cast<int>(dailyData[i].currencyType));
        EXPECT_FALSE(daily[i].taken);
        EXPECT_EQ(daily[i].collectable, i == 0) << "only the first day is takeable on the first day";
    }
    const std::vector<Row> timed = Timed();
    ASSERT_EQ(timed.size(), timedData.size());
    for (std::size_t i = 0; i < timed.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& time = timedData[i].timeOfReward;
        EXPECT_EQ(timed[i].caption, fmt::format("{} min", time.hours * 60 + time.minutes));
        EXPECT_EQ(timed[i].icon, static_cast<int>(timedData[i].currencyType));
        EXPECT_FALSE(timed[i].collectable);
    }

    // Shown again: the rows are built anew, never added to the old ones.
    ASSERT_TRUE(scene->ClickNamed("Close"));
    EXPECT_FALSE(view->IsVisible());
    Open();
    scene->Frame();
    EXPECT_EQ(Daily().size(), dailyData.size());
    EXPECT_EQ(Timed().size(), timedData.size());
    EXPECT_EQ(scene->Find("DailyList")->GetComponentsInChildren<RewardEntry>().size(), dailyData.size());
}

TEST_F(RewardView, TheDailyChainIsTakenOneCalendarDayAfterAnother) {
    const auto& data = game::DailyRewardManager::Instance()->dataList;
    Open();
    scene->Frame();
    const int gold = Balance(CurrencyType::GOLD);
    ASSERT_TRUE(Collect(view->DailyEntries(), 0));
    EXPECT_EQ(Balance(CurrencyType::GOLD), gold + data[0].rewardValue);
    EXPECT_TRUE(Daily()[0].taken);
    EXPECT_FALSE(Daily()[0].collectable);

    // Day 2 stays locked for the rest of the day, and pressing it pays nothing.
    scene->Frame(13h + 59min);
    EXPECT_FALSE(Daily()[1].collectable);
    scene->Click(*view->DailyEntries()[1]->getButton);
    EXPECT_EQ(game::DailyRewardManager::GetTakenDays(), 1);

    // Several missed days later the chain goes on where it stopped.
    scene->Frame(3 * 24h);
    EXPECT_TRUE(Daily()[1].collectable);
    EXPECT_FALSE(Daily()[2].collectable);
    const int before = Balance(data[1].currencyType);
    ASSERT_TRUE(Collect(view->DailyEntries(), 1));
    EXPECT_EQ(Balance(data[1].currencyType), before + data[1].rewardValue);
    EXPECT_TRUE(Daily()[1].taken);
}

TEST_F(RewardView, TimedRewardsUnlockAsTheCycleRunsAndStartAgainTheNextDay) {
    auto& timed = *game::TimeRewardManager::Instance();
    const auto& data = timed.dataList;
    const auto minutes = [&](std::size_t i) {
        return std::chrono::minutes(data[i].timeOfReward.hours * 60 + data[i].timeOfReward.minutes);
    };
    Open();
    scene->Frame(minutes(0) - 1s);
    EXPECT_FALSE(Timed()[0].collectable);
    scene->Frame(2s);
    EXPECT_TRUE(Timed()[0].collectable);
    EXPECT_FALSE(Timed()[1].collectable);

    const int before = Balance(data[0].currencyType);
    ASSERT_TRUE(Collect(view->TimeEntries(), 0));
    EXPECT_EQ(Balance(data[0].currencyType), before + data[0].rewardValue);
    EXPECT_TRUE(Timed()[0].taken);
    ASSERT_TRUE(Collect(view->TimeEntries(), 0)) << "pressed again";
    EXPECT_EQ(Balance(data[0].currencyType), before + data[0].rewardValue) << "paid once";

    // Taking the first row moved the cycle's start to now + its duration: the second row waits
    // that long plus its own duration.
    scene->Frame(minutes(0) + minutes(1) - 5s);
    EXPECT_FALSE(Timed()[1].collectable);
    scene->Frame(10s);
    EXPECT_TRUE(Timed()[1].collectable);

    // The next calendar day starts a new cycle: nothing taken, nothing collectable yet.
    scene->Frame(24h);
    scene->Frame();
    for (const Row& row : Timed()) {
        EXPECT_FALSE(row.taken);
        EXPECT_FALSE(row.collectable);
    }
    EXPECT_EQ(Timed().size(), data.size());
    EXPECT_EQ(game::TimeRewardManager::GetTakenCount(), 0);
}

TEST_F(RewardView, CaptionsFollowTheLanguageWhileShown) {
    Open();
    scene->Frame();
    EXPECT_EQ(Daily()[0].caption, "Day 1");
    game::LocalizationManager::SetLanguage("German");
    scene->Frame();
    EXPECT_EQ(Daily()[0].caption, "Tag 1");
    EXPECT_EQ(scene->Find("DailyTitle")->GetComponent<engine::Text>()->text, "Tägliche Belohnungen");
}

} // namespace
