/*
 * Checks how achievements follow the player's progress, pay their reward once and are reported to
 * the game services. Progress is set through the player and currency managers, then Listing()
 * builds a manager whose rows show it, and ClickEntry() collects the reward. An in-memory service
 * stands behind the games manager, so the tests can read which identifiers were reported. Progress
 * and collected rewards outlast a manager, which is why several tests list the same goals again.
 */
#include "game/Scripts/Manager/AchievementsManager.h"

#include "engine/platform/GameServices.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/data/GooglePlayGamesID.h"
#include "tests/game/Manager/RewardsFixture.h"

#include <gmock/gmock.h>
#include <set>

using game::AchievementsManager;
using game::PlayerManager;
using Target = game::AchievementsManager::AchievementData::Target;
using ::testing::ElementsAre;

namespace {

// Fixture that adds a signed-in service to the rewards fixture. The service is shared with the
// games manager, so both see the same unlocked list.
class AchievementsTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        services = std::shared_ptr<engine::GameServices>(engine::GameServices::InMemory());
        game::GooglePlayGameManager::UseService(services);
        services->SignIn();
    }
    void TearDown() override {
        // The service is set through a static call, so it is taken out again before the base
        // fixture is torn down.
        game::GooglePlayGameManager::UseService(nullptr);
        RewardsTest::TearDown();
    }
    // Builds a manager showing the given rows, replacing the one before. The returned reference is
    // valid only until the next Listing(), which destroys that manager.
    AchievementsManager& Listing(std::vector<AchievementsManager::Data> list) {
        if (AchievementsManager* previous = AchievementsManager::Existing()) {
            engine::Destroy(previous->GetGameObject());
            // Carries out the pending destruction now, so that the old and new managers do not
            // exist side by side.
            engine_->FlushDestroyed();
        }
        auto& object = *engine::CreateGameObject("Achievements");
        // The object is kept inactive while the component is set up, so the manager does not start
        // before it has its rows.
        object.SetActive(false);
        auto& manager = object.AddComponent<AchievementsManager>();
        // With no resource named, the authored list does not take the place of the test's rows.
        manager.dataResource.clear();
        manager.dataList = std::move(list);
        object.SetActive(true);
        manager.CreateEntries();
        return manager;
    }
    static AchievementsManager::Data Goal(std::string id, std::string description, Target target, int goal,
                                          int diamonds) {
        AchievementsManager::Data data;
        data.achievementData.achievement_string = std::move(id);
        data.achievementData.tittle = "title";
        data.achievementData.description = std::move(description);
        data.achievementData.target = target;
        data.achievementData.valueToReach = goal;
        data.reward = {CurrencyType::DIAMOND, diamonds};
        return data;
    }
    std::shared_ptr<engine::GameServices> services;
};

} // namespace

TEST_F(AchievementsTest, HighestGoldCountsEvenAfterSpending) {
    game::CurrencyManager::SetCurrency(CurrencyType::GOLD, 1000);
    // Leaves 100 gold in hand, yet the goal of 1000 still counts as reached because the highest
    // balance is what is measured.
    game::CurrencyManager::RemoveCurrency(CurrencyType::GOLD, 900);
    auto list = {Goal("g.newbie", "rich", Target::money, 1000, 5),
                 Goal("g.kills", "kills", Target::kill, 10, 1)};
    AchievementsManager& manager = Listing(list);
    EXPECT_EQ(manager.Entries()[0].progressText, "1000/1000");
    EXPECT_TRUE(manager.Entries()[0].interactable);
    EXPECT_EQ(manager.Entries()[1].progressText, "0/10");
    EXPECT_FALSE(manager.Entries()[1].interactable);
    EXPECT_THAT(services->UnlockedAchievements(), ElementsAre("g.newbie")); // reported when listed
    // Listing already reported the achievement; the click is only needed for the five diamonds.
    manager.ClickEntry(0);
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 5);
    EXPECT_EQ(manager.Entries()[0].progressText, "Completed!");
}

// A reached achievement whose reward was not collected in one listing is offered again in the
// next; once collected it shows taken and never pays again.
TEST_F(AchievementsTest, AnUncollectedRewardIsOfferedAgain) {
    PlayerManager::AddKillsCount(1);
    // Each Listing() gets its own copy of these rows, so a reward remembered as taken has to come
    // from storage and not from the row objects.
    auto list = {Goal("g.first", "first", Target::kill, 1, 3)};
    Listing(list); // left without collecting
    AchievementsManager& again = Listing(list);
    EXPECT_TRUE(again.Entries()[0].interactable);
    EXPECT_FALSE(again.Entries()[0].toggle);
    again.ClickEntry(0);
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 3);
    AchievementsManager& later = Listing(list);
    EXPECT_TRUE(later.Entries()[0].toggle);
    EXPECT_FALSE(later.Entries()[0].interactable);
    // The row is marked as taken, so the second click must leave the balance at 3.
    later.ClickEntry(0);
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 3);
    EXPECT_TRUE(services->IsUnlocked("g.first"));
}

TEST_F(AchievementsTest, AResetOfProgressShowsTheFreshProfileInTheBuiltRows) {
    PlayerManager::AddKillsCount(10);
    AchievementsManager& manager = Listing({Goal("g.kills", "kills", Target::kill, 10, 4)});
    ASSERT_TRUE(manager.Entries()[0].interactable);
    // No new Listing() follows: the rows already built have to refresh themselves from the emptied
    // profile.
    game::SettingsManager::DeleteAllProgress();
    EXPECT_EQ(manager.Entries()[0].progressText, "0/10");
    EXPECT_FALSE(manager.Entries()[0].interactable) << "the old profile's reward is gone with it";
    manager.ClickEntry(0);
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 0);
}

TEST_F(AchievementsTest, RowsAreBuiltOncePerManagerAndEmptyIdentifiersAreNotReported) {
    // Exactly the level the goal below asks for, so the reward can be collected.
    PlayerManager::SetLevel(5);
    // Taken before listing, since reached goals are reported at that moment.
    const auto before = services->UnlockedAchievements();
    AchievementsManager& manager = Listing({Goal("", "unnamed", Target::levelUp, 5, 1)});
    manager.ClickEntry(0);
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 1);
    EXPECT_TRUE(manager.dataList[0].achievementData.IsReceivedAward());
    EXPECT_EQ(services->UnlockedAchievements(), before);
    // The added goal of 0 would be reached at once, but a second CreateEntries() builds nothing,
    // so the row count stays at 1.
    manager.dataList.push_back(Goal("g.x", "x", Target::win, 0, 1));
    manager.CreateEntries(); // already built
    EXPECT_EQ(manager.Entries().size(), 1u);
}

TEST_F(AchievementsTest, AuthoredListNamesEveryProfileMilestone) {
    const auto list =
        AchievementsManager::ReadDataList(engine_->GetResources(), AchievementsManager::kDefaultResource);
    ASSERT_GE(list.size(), 15u);
    std::set<std::string> identifiers;
    // One flag per target kind, indexed by the enum's value. The array has to grow if a target
    // with a value above 3 is added.
    bool targets[4] = {};
    for (const auto& row : list) {
        identifiers.insert(row.achievementData.achievement_string);
        targets[static_cast<int>(row.achievementData.target)] = true;
    }
    EXPECT_TRUE(targets[0] && targets[1] && targets[2] && targets[3]);
    const auto& ids = game::GooglePlayGamesID::Instance();
    // Each of the fifteen identifiers has to appear in the authored list; a goal missing there
    // could not be reported from it. Pointers avoid copying the strings.
    for (const std::string* id :
         {&ids.achievement_initiate, &ids.achievement_cleaner, &ids.achievement_killer,
          &ids.achievement_crusher, &ids.achievement_berserk, &ids.achievement_recruit,
          &ids.achievement_sergeant, &ids.achievement_lieutenant, &ids.achievement_colonel,
          &ids.achievement_general, &ids.achievement_fighter, &ids.achievement_warrior,
          &ids.achievement_winner, &ids.achievement_champion, &ids.achievement_conqueror})
        EXPECT_TRUE(identifiers.count(*id)) << *id;
}
