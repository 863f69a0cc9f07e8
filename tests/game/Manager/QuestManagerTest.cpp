/*
 * Follows daily quests from the baseline to the payout. A quest stores the value its counter had
 * when the cycle began, and its progress is the current counter less that baseline. Reaching the
 * goal makes the row clickable; the click pays once and stores a completed mark. A later calendar
 * date or a reset of all progress takes new baselines and clears the marks. The store keys end in
 * a signed hash of the description, which is why some tests read them by number.
 */
#include "game/Scripts/Manager/QuestManager.h"

#include "game/Scripts/Manager/PlayerManager.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/Scripts/Manager/TextHash.h"
#include "tests/game/Manager/RewardsFixture.h"

using game::PlayerManager;
using game::QuestManager;
using Target = game::QuestManager::QuestData::Target;
using namespace std::chrono_literals;

namespace {

class QuestTest : public RewardsTest {
protected:
    QuestManager& MakeManager(std::vector<QuestManager::Data> quests) {
        auto& object = *engine::CreateGameObject("Quests");
        // The object stays inactive until the test's quests are in the list, so that activation
        // starts the manager with these quests and takes their baselines.
        object.SetActive(false);
        auto& manager = object.AddComponent<QuestManager>();
        manager.dataResource.clear();
        manager.dataList = std::move(quests);
        object.SetActive(true);
        return manager;
    }
    static QuestManager::Data Quest(std::string description, Target target, int goal, int gold) {
        QuestManager::Data data;
        data.questData.description = std::move(description);
        data.questData.target = target;
        data.questData.valueToReach = goal;
        data.reward = {CurrencyType::GOLD, gold};
        return data;
    }
    // The quest view shown again later: a new list of rows.
    QuestManager& Reopen(QuestManager& manager) {
        // The list is copied out first because it belongs to the manager about to be destroyed.
        // The reference passed in, and any row taken from it, is dead afterwards; callers go on
        // with the returned manager.
        auto quests = manager.dataList;
        engine::Destroy(manager.GetGameObject());
        engine_->FlushDestroyed();
        QuestManager& again = MakeManager(std::move(quests));
        again.CreateEntries();
        return again;
    }
};

} // namespace

TEST(TextHash, IsFnv1aWrittenSigned) {
    EXPECT_EQ(game::TextHash::Fnv1a32(""), 2166136261u);
    // The same 32 bits read as a signed number: 2166136261 - 4294967296 = -2128831035.
    EXPECT_EQ(game::TextHash::Signed(""), -2128831035);
    EXPECT_EQ(game::TextHash::SignedDecimal("a"), "-468965076");
    // This number ends the store keys checked in the tests below. A change to the hash would
    // change the keys, and progress already stored would no longer be found.
    EXPECT_EQ(game::TextHash::Signed("questKill5"), 56297324);
}

TEST_F(QuestTest, KillQuestCountsFromTheCycleStartAndPaysOnce) {
    PlayerManager::SetKillsCount(40);
    QuestManager& manager = MakeManager({Quest("questKill5", Target::kill, 5, 100)});
    // Takes the 40 kills made so far as the baseline, so four more read as 44 - 40 = 4 of 5 and
    // fill the bar to 4 / 5 = 0.8.
    manager.dataList[0].questData.ResetProgress();
    EXPECT_EQ(Store().GetInt("Progress Quest Data Key56297324"), 40);

    PlayerManager::AddKillsCount(4);
    manager.CreateEntries();
    // The row belongs to this manager, so the reference must not be used once Reopen has replaced
    // it.
    const auto& row = manager.Entries()[0];
    EXPECT_EQ(row.progressText, "4/5");
    EXPECT_FLOAT_EQ(row.progress, 0.8f);
    EXPECT_FALSE(row.interactable);
    EXPECT_EQ(row.descriptionKey, "questKill5");
    EXPECT_EQ(row.rewardText, "100");

    PlayerManager::AddKillsCount(1);
    QuestManager& shown = Reopen(manager);
    EXPECT_EQ(shown.Entries()[0].progressText, "5/5");
    EXPECT_TRUE(shown.Entries()[0].interactable);
    shown.ClickEntry(0);
    // The second click finds the quest completed and pays nothing, so the balance stays at 100.
    shown.ClickEntry(0);
    EXPECT_EQ(Balance(CurrencyType::GOLD), 100);
    EXPECT_TRUE(shown.Entries()[0].toggle);
    EXPECT_EQ(shown.Entries()[0].progressText, "Completed!");
    EXPECT_TRUE(shown.Entries()[0].progressIsKey);
    EXPECT_EQ(Store().GetInt("Completed Quest Data Key56297324"), 1);

    QuestManager& later = Reopen(shown);
    EXPECT_TRUE(later.Entries()[0].toggle);
    EXPECT_FALSE(later.Entries()[0].interactable);
}

TEST_F(QuestTest, ALaterCalendarDayStartsEveryQuestAgain) {
    QuestManager& manager = MakeManager({Quest("questKill5", Target::kill, 5, 100),
                                         Quest("questLevelUp1", Target::levelUp, 1, 30),
                                         Quest("questPlay3", Target::game, 3, 50)});
    manager.CreateEntries();
    PlayerManager::AddKillsCount(7);
    PlayerManager::AddLevel();
    game::QuestManager& reached = Reopen(manager);
    reached.ClickEntry(0);
    reached.ClickEntry(1);
    // Seven kills and one level reach the first two goals, and 100 + 30 = 130 gold is paid; the
    // third quest has no games yet.
    EXPECT_EQ(Balance(CurrencyType::GOLD), 130);

    SetLocal(2025, 1, 31, 23, 59);
    Frame();
    EXPECT_TRUE(reached.Entries()[0].toggle); // the same date: nothing starts again
    SetLocal(2025, 2, 1, 0, 0);
    Frame();
    for (const auto& row : reached.Entries()) {
        EXPECT_FALSE(row.toggle);
        EXPECT_FALSE(row.interactable);
        // Replaces the first two characters with "0/" and keeps the rest, so every row is held to
        // its own goal. A row still reading "7/5" or "Completed!" would not match.
        EXPECT_EQ(row.progressText, "0/" + row.progressText.substr(2));
    }
    // The new cycle counts from the 7 kills standing at the change of date, and the completed mark
    // is back at 0.
    EXPECT_EQ(
        Store().GetInt(std::string("Progress Quest Data Key") + game::TextHash::SignedDecimal("questKill5")),
        7);
    EXPECT_EQ(
        Store().GetInt(std::string("Completed Quest Data Key") + game::TextHash::SignedDecimal("questKill5")),
        0);
    PlayerManager::AddTotalGamesCount(3);
    game::QuestManager& next = Reopen(reached);
    EXPECT_TRUE(next.Entries()[2].interactable);
}

TEST_F(QuestTest, QuestsCountFromTheFirstLobbyStartAndANewDayStartsWithTheLobby) {
    PlayerManager::SetKillsCount(40);
    QuestManager& first = MakeManager({Quest("questKill5", Target::kill, 5, 100)});
    EXPECT_EQ(Store().GetInt("Progress Quest Data Key56297324"), 40)
        << "the first lobby start counts from here";
    PlayerManager::AddKillsCount(2);
    first.CreateEntries();
    EXPECT_EQ(first.Entries()[0].progressText, "2/5") << "the first day's kills count";

    // The next day the lobby starts again; a match is played before the quest view is opened.
    auto quests = first.dataList;
    engine::Destroy(first.GetGameObject());
    engine_->FlushDestroyed();
    SetLocal(2025, 2, 1, 9, 0);
    QuestManager& next = MakeManager(std::move(quests));
    EXPECT_EQ(Store().GetInt("Progress Quest Data Key56297324"), 42) << "the new day starts with the lobby";
    PlayerManager::AddKillsCount(3);
    next.CreateEntries();
    // 45 - 42 = 3: the match played before the view was opened counts, because the baseline was
    // taken at the lobby start. Taking it in CreateEntries would show 0 here.
    EXPECT_EQ(next.Entries()[0].progressText, "3/5");
}

TEST_F(QuestTest, AResetOfProgressStartsTheQuestsFromTheFreshProfile) {
    PlayerManager::SetKillsCount(40);
    QuestManager& manager = MakeManager({Quest("questKill5", Target::kill, 5, 100)});
    PlayerManager::AddKillsCount(5);
    manager.CreateEntries();
    ASSERT_TRUE(manager.Entries()[0].interactable);

    // The kill counter falls back to 0, so the live manager has to take new baselines as well;
    // with the old one of 40 the row would read -40/5.
    game::SettingsManager::DeleteAllProgress();
    EXPECT_EQ(manager.Entries()[0].progressText, "0/5") << "the shown rows follow the reset";
    EXPECT_FALSE(manager.Entries()[0].interactable) << "no reward of the old profile to collect";
    // The default of -1 tells a baseline stored as 0 from a key that was deleted and not written
    // again.
    EXPECT_EQ(Store().GetInt("Progress Quest Data Key56297324", -1), 0);

    // The first match after the reset counts, although the lobby is started again after it.
    PlayerManager::AddKillsCount(5);
    // Starting the lobby again on the same date must keep the baseline of 0; a new one would
    // swallow the five kills just made.
    QuestManager& back = Reopen(manager);
    EXPECT_EQ(back.Entries()[0].progressText, "5/5");
    EXPECT_TRUE(back.Entries()[0].interactable);
}

TEST_F(QuestTest, IdentityIsTheDescriptionAndOddGoalsBehave) {
    QuestManager& manager =
        MakeManager({Quest("questWin1", Target::win, 1, 10), Quest("questWin1", Target::kill, 9, 99),
                     Quest("free", Target::kill, 0, 5), Quest("questKill20", Target::kill, 5, 1)});
    // Target and goal play no part in the key, so quests that are to be tracked apart need
    // different descriptions.
    manager.dataList[0].questData.Complete();
    EXPECT_TRUE(manager.dataList[1].questData.IsComplete()); // same description, same keys
    PlayerManager::SetKillsCount(2);
    manager.dataList[3].questData.ResetProgress(); // baseline 2
    PlayerManager::SetKillsCount(0);               // then the progress was reset
    manager.CreateEntries();
    EXPECT_TRUE(manager.Entries()[2].interactable); // a goal of 0 is reached at once
    // The text shows the plain difference, 0 - 2 = -2, while the bar stops at 0.
    EXPECT_EQ(manager.Entries()[3].progressText, "-2/5");
    EXPECT_FLOAT_EQ(manager.Entries()[3].progress, 0.0f);
}

TEST_F(QuestTest, AuthoredQuestsCoverEveryTarget) {
    const auto quests = QuestManager::ReadDataList(engine_->GetResources(), QuestManager::kDefaultResource);
    ASSERT_GE(quests.size(), 6u);
    // The number of the target is the index here, so the array has to grow with the enum.
    bool seen[4] = {};
    for (const auto& quest : quests)
        seen[static_cast<int>(quest.questData.target)] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}
