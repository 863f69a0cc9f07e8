#include "game/Scripts/Manager/TimeRewardManager.h"

#include "tests/game/Manager/RewardsFixture.h"

#include <vector>

using game::TimeRewardManager;
using namespace std::chrono_literals;

namespace {

class TimeRewardTest : public RewardsTest {
protected:
    // Entries of 5, 15 and 30 minutes (the last paying keys), and one of an hour and a half.
    TimeRewardManager& MakeManager() {
        auto& object = *engine::CreateGameObject("TimeReward");
        object.SetActive(false);
        auto& manager = object.AddComponent<TimeRewardManager>();
        manager.dataResource.clear();
        manager.dataList = {{{0, 5, 0}, {}, CurrencyType::GOLD, 25},
                            {{0, 15, 0}, {}, CurrencyType::GOLD, 50},
                            {{0, 30, 0}, {}, CurrencyType::KEYS, 1},
                            {{1, 30, 20}, {}, CurrencyType::DIAMOND, 3}};
        object.SetActive(true);
        return manager;
    }
    // The lobby left and loaded again in a new process: the scene's manager goes, the timer caches
    // with it.
    void Restart(TimeRewardManager& manager) {
        engine::Destroy(manager.GetGameObject());
        engine_->FlushDestroyed();
        game::TimeManager::ClearCaches();
    }
    static std::vector<bool> Takeable(const TimeRewardManager& m) {
        std::vector<bool> out;
        for (const auto& entry : m.Entries())
            out.push_back(entry.interactable);
        return out;
    }
    static std::vector<bool> Taken(const TimeRewardManager& m) {
        std::vector<bool> out;
        for (const auto& entry : m.Entries())
            out.push_back(entry.toggle);
        return out;
    }
};

} // namespace

TEST_F(TimeRewardTest, EntriesUnlockAfterTheirTimeAndTheFirstTakeMovesTheReference) {
    TimeRewardManager& manager = MakeManager();
    manager.CreateEntries();
    EXPECT_EQ(manager.Entries()[3].timeKey, "{0} Min");
    EXPECT_EQ(manager.Entries()[3].timeValue, 90); // seconds are not shown
    EXPECT_EQ(manager.Entries()[2].rewardText, "+1");

    Frame(4min + 59s);
    EXPECT_EQ(Takeable(manager), (std::vector<bool>{false, false, false, false}));
    Frame(1s);
    EXPECT_EQ(Takeable(manager), (std::vector<bool>{true, false, false, false}));

    manager.ClickEntry(0); // at 5 min: the reference becomes now + 5 min
    EXPECT_EQ(Balance(CurrencyType::GOLD), 25);
    EXPECT_EQ(TimeRewardManager::GetTakenCount(), 1);
    Frame(19min + 59s);
    EXPECT_EQ(Takeable(manager), (std::vector<bool>{false, false, false, false}));
    Frame(1s); // 20 minutes after the click
    EXPECT_EQ(Takeable(manager), (std::vector<bool>{false, true, false, false}));
    manager.ClickEntry(1);
    manager.ClickEntry(1);
    EXPECT_EQ(Balance(CurrencyType::GOLD), 75);
    EXPECT_EQ(Taken(manager), (std::vector<bool>{true, true, false, false}));

    // After a restart the first `count` entries show taken.
    Restart(manager);
    TimeRewardManager& later = MakeManager();
    later.CreateEntries();
    EXPECT_EQ(Taken(later), (std::vector<bool>{true, true, false, false}));
    Frame(14min + 59s);
    EXPECT_EQ(Takeable(later), (std::vector<bool>{false, false, false, false}));
    Frame(1s); // 30 min after the reference
    EXPECT_EQ(Takeable(later), (std::vector<bool>{false, false, true, false}));
}

TEST_F(TimeRewardTest, ALaterCalendarDayStartsANewCycle) {
    SetLocal(2025, 5, 10, 23, 50);
    game::TimeManager::TimeReward::Time_SetFirstTaken(game::TimeSpan::Zero());
    TimeRewardManager& manager = MakeManager();
    manager.CreateEntries();
    Frame(5min);
    manager.ClickEntry(0); // 23:55: the reference moves to 00:00 of the 11th
    Frame(3min);
    EXPECT_TRUE(manager.IsCreated());

    SetLocal(2025, 5, 11, 23, 59); // the reference's own date: no new cycle yet
    Frame();
    EXPECT_EQ(Taken(manager), (std::vector<bool>{true, false, false, false}));
    Frame(1min); // 00:00 on the 12th
    EXPECT_EQ(TimeRewardManager::GetTakenCount(), 0);
    EXPECT_EQ(Taken(manager), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Takeable(manager), (std::vector<bool>{false, false, false, false}));
    Frame(5min);
    EXPECT_EQ(Takeable(manager), (std::vector<bool>{true, false, false, false}));
    manager.ClickEntry(0);
    EXPECT_EQ(Balance(CurrencyType::GOLD), 50);
}

TEST_F(TimeRewardTest, AuthoredEntriesGrowLonger) {
    const auto entries =
        TimeRewardManager::ReadDataList(engine_->GetResources(), TimeRewardManager::kDefaultResource);
    ASSERT_GE(entries.size(), 4u);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto minutes = [](const TimeRewardManager::Data& d) {
            return d.timeOfReward.hours * 60 + d.timeOfReward.minutes;
        };
        EXPECT_LT(minutes(entries[i - 1]), minutes(entries[i]));
    }
}

// After a restart only the count is known, so entries go in list order: a later entry whose time
// has come waits for the ones before it, and no entry can be paid twice in a cycle.
TEST_F(TimeRewardTest, EntriesAreTakenInListOrder) {
    TimeRewardManager& manager = MakeManager();
    manager.CreateEntries();
    Frame(40min); // the 5, 15 and 30 minute entries are all due
    EXPECT_EQ(Takeable(manager), (std::vector<bool>{true, false, false, false}));
    manager.ClickEntry(2);
    EXPECT_EQ(Balance(CurrencyType::KEYS), 0);
    manager.ClickEntry(0); // reference: now + 5 min
    Frame(20min); // 15 minutes after the reference
    EXPECT_EQ(Takeable(manager), (std::vector<bool>{false, true, false, false}));
    manager.ClickEntry(1);
    Restart(manager);
    TimeRewardManager& later = MakeManager();
    later.CreateEntries();
    Frame(15min); // 30 minutes after the reference
    EXPECT_EQ(Taken(later), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(Takeable(later), (std::vector<bool>{false, false, true, false}));
    later.ClickEntry(2);
    EXPECT_EQ(Balance(CurrencyType::GOLD), 75);
    EXPECT_EQ(Balance(CurrencyType::KEYS), 1);
}
