/*
 * Walks a seven-day reward chain through local dates set by hand: each test builds a manager with
 * a known chain, moves the date, runs a frame and compares which rows can be taken and which have
 * been. A click on a takeable row pays into the balance and stores a mark, and the next row opens
 * once the local date has changed. Restart drops the manager and the timer caches, so what a later
 * manager knows comes from the store. CreateEntries has to run before rows are read or clicked.
 */
#include "game/Scripts/Manager/DailyRewardManager.h"

#include "tests/game/Manager/RewardsFixture.h"

#include <vector>

using game::DailyRewardManager;
using namespace std::chrono_literals;

namespace {

class DailyRewardTest : public RewardsTest {
protected:
    DailyRewardManager& MakeManager() {
        auto& manager = engine::CreateGameObject("DailyReward")->AddComponent<DailyRewardManager>();
        // The list is emptied and refilled before CreateEntries, so the amounts are day * 100
        // whatever it held at first: day 5 gives 500 diamonds and the other six days add up to
        // 2300 gold.
        manager.dataList.clear();
        for (int day = 1; day <= 7; ++day)
            manager.dataList.push_back(
                {day, day == 5 ? CurrencyType::DIAMOND : CurrencyType::GOLD, day * 100});
        return manager;
    }
    // The lobby left and loaded again in a new process: the scene's manager goes, the timer caches
    // with it.
    void Restart(DailyRewardManager& manager) {
        // The reference passed in is dead after the flush, so callers go on with the manager they
        // make next.
        engine::Destroy(manager.GetGameObject());
        engine_->FlushDestroyed();
        game::TimeManager::ClearCaches();
    }
    static std::vector<bool> Takeable(const DailyRewardManager& m) {
        std::vector<bool> out;
        for (const auto& entry : m.Entries())
            out.push_back(entry.interactable);
        return out;
    }
    static std::vector<bool> Taken(const DailyRewardManager& m) {
        std::vector<bool> out;
        for (const auto& entry : m.Entries())
            out.push_back(entry.toggle);
        return out;
    }
    const std::vector<bool> none = std::vector<bool>(7, false);
    // Only marks one index and First marks all those below n, because at most one day is takeable
    // while the taken days form an unbroken run from the start. The index is not checked and must
    // stay below 7.
    static std::vector<bool> Only(std::size_t i) {
        std::vector<bool> v(7, false);
        v[i] = true;
        return v;
    }
    static std::vector<bool> First(std::size_t n) {
        std::vector<bool> v(7, false);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = true;
        return v;
    }
};

} // namespace

TEST_F(DailyRewardTest, OneDayOfTheChainPerCalendarDay) {
    DailyRewardManager& manager = MakeManager();
    manager.CreateEntries();
    Frame();
    EXPECT_EQ(Takeable(manager), Only(0)); // the first day on the first day
    EXPECT_EQ(manager.Entries()[0].timeKey, "{0} Day");
    EXPECT_EQ(manager.Entries()[0].timeValue, 1);
    EXPECT_EQ(manager.Entries()[0].rewardText, "+100");

    manager.ClickEntry(1); // not takeable: nothing happens
    EXPECT_EQ(Balance(CurrencyType::GOLD), 0);
    manager.ClickEntry(0);
    EXPECT_EQ(Balance(CurrencyType::GOLD), 100);
    EXPECT_EQ(Taken(manager), First(1));
    EXPECT_EQ(Store().GetInt("Daily Reward Day Key"), 1);
    manager.ClickEntry(0); // once
    EXPECT_EQ(Balance(CurrencyType::GOLD), 100);

    // One minute separates this moment from the next one, yet only the second opens day 2: the
    // calendar date decides, not the hours since the last reward.
    SetLocal(2025, 1, 31, 23, 59);
    Frame();
    EXPECT_EQ(Takeable(manager), none); // still the same date
    SetLocal(2025, 2, 1, 0, 0);
    Frame();
    EXPECT_EQ(Takeable(manager), Only(1));

    // Days missed in between do not break the chain.
    SetLocal(2025, 2, 9, 18, 0);
    // The row opened on 1 February still pays on the 9th, and the 20th then opens the third row
    // and no later one. The two days taken give 100 + 200 = 300 gold.
    manager.ClickEntry(1);
    SetLocal(2025, 2, 20, 8, 0);
    Frame();
    EXPECT_EQ(Takeable(manager), Only(2));
    EXPECT_EQ(Balance(CurrencyType::GOLD), 300);
}

TEST_F(DailyRewardTest, AFinishedChainOffersNothingMore) {
    DailyRewardManager& manager = MakeManager();
    manager.CreateEntries();
    for (int day = 0; day < 7; ++day) {
        SetLocal(2025, 3, 1 + day, 12, 0);
        Frame();
        // Stops at the first wrong day, since each later day depends on the click made in this
        // pass.
        ASSERT_EQ(Takeable(manager), Only(static_cast<std::size_t>(day))) << "day " << day + 1;
        manager.ClickEntry(static_cast<std::size_t>(day));
    }
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 500);
    EXPECT_EQ(Balance(CurrencyType::GOLD), 100 + 200 + 300 + 400 + 600 + 700);

    // Later builds (a new view, a restart) show every day taken and none takeable.
    Restart(manager);
    DailyRewardManager& later = MakeManager();
    later.CreateEntries();
    // The date moves on after the rows are built, so a row wrongly opened by a new day would show
    // up in the frames that follow.
    SetLocal(2025, 4, 1, 12, 0);
    for (int i = 0; i < 3; ++i)
        Frame(24h);
    EXPECT_EQ(Taken(later), First(7));
    EXPECT_EQ(Takeable(later), none);
}

TEST_F(DailyRewardTest, ATakenDayStaysLockedAfterARestartTheSameDay) {
    DailyRewardManager& manager = MakeManager();
    manager.CreateEntries();
    Frame();
    manager.ClickEntry(0);
    Restart(manager); // a new process reads the stored mark
    DailyRewardManager& later = MakeManager();
    later.CreateEntries();
    Frame(1h);
    EXPECT_EQ(Taken(later), First(1));
    EXPECT_EQ(Takeable(later), none);
}

TEST_F(DailyRewardTest, AuthoredChainHasSevenDaysInOrder) {
    const auto chain =
        DailyRewardManager::ReadDataList(engine_->GetResources(), DailyRewardManager::kDefaultResource);
    ASSERT_EQ(chain.size(), 7u);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // Index i has to hold day i + 1, which rules out gaps, repeats and a wrong order in the
        // authored list.
        EXPECT_EQ(chain[i].day, static_cast<int>(i) + 1);
        EXPECT_GT(chain[i].rewardValue, 0);
    }
}
