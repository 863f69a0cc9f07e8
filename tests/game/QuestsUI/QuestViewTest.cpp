// The daily quest view as a player uses it: opened from the lobby's button, rows read off the
// screen, rewards collected with the rows' buttons, and the next day's reset seen through the view.
#include "engine/core/Log.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "tests/game/QuestsUI/QuestsLobby.h"

#include <gtest/gtest.h>

using game::PlayerManager;
using namespace std::chrono_literals;
using namespace questsui;

namespace {

// A missing label gives a placeholder, so a check on it fails by comparison instead of a null
// access.
std::string Shown(const engine::Handle<engine::Text>& label) {
    return label.Get() != nullptr ? label->text : std::string("<no label>");
}

// Gives the index of the one visible icon, -1 if none is visible and -2 if more than one is, so a
// row showing two currencies cannot match a reward type. An icon under an inactive parent counts
// as hidden.
int ShownIcon(const game::ProgressEntry& row) {
    int shown = -1;
    for (std::size_t i = 0; i < row.iconList.size(); ++i)
        if (row.iconList[i]->GetGameObject().ActiveInHierarchy())
            shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
}

bool ButtonOn(const game::ProgressEntry& row) {
    return row.getButton->IsInteractable();
}

bool Ticked(const game::ProgressEntry& row) {
    return row.completeToggle->IsOn();
}

int Gold() {
    return game::CurrencyManager::GetCurrency(CurrencyType::GOLD);
}

} // namespace

TEST(QuestView, KillQuestCountsFromTheDaysStartPaysOnceAndStartsAgainNextDay) {
    QuestsLobby lobby({Quest("questKill5", QuestTarget::kill, 5, {CurrencyType::GOLD, 100})});
    // The lobby already exists at this point, so the day's starting count was taken before these
    // 40 kills and all of them count: 40/5, not cut at the goal.
    PlayerManager::SetKillsCount(40); // the first day counts from the first lobby start
    ASSERT_NE(lobby.questView, nullptr);
    EXPECT_FALSE(lobby.questView->IsVisible()) << "the view waits for its button";

    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    ASSERT_TRUE(lobby.questView->IsVisible());
    ASSERT_EQ(lobby.questView->EntryCount(), 1u);
    game::ProgressEntry* row = lobby.questView->EntryAt(0);
    EXPECT_EQ(Shown(row->descriptionText), "Get 5 kills.");
    EXPECT_EQ(Shown(row->progressText), "40/5");
    EXPECT_TRUE(ButtonOn(*row));

    // Past midnight the open view starts the new day from the kills of then.
    lobby.Wait(14h + 1min);
    // The stored number is the kill count at the day's start, and progress is the current count
    // minus it: 40 - 40 = 0 now, 44 - 40 = 4 after the next match.
    EXPECT_EQ(lobby.store->GetInt("Progress Quest Data Key56297324"), 40);
    // The row is fetched again after each wait or reload, so the checks do not depend on a row
    // object outliving the reset.
    row = lobby.questView->EntryAt(0);
    EXPECT_EQ(Shown(row->progressText), "0/5");

    PlayerManager::AddKillsCount(4); // a match later, back in the lobby
    lobby.ReloadLobby();
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    row = lobby.questView->EntryAt(0);
    EXPECT_EQ(Shown(row->progressText), "4/5");
    // 4 of 5 kills fill the bar to 0.8, which is not enough to enable the button.
    EXPECT_FLOAT_EQ(row->progressImage->fillAmount, 0.8f);
    EXPECT_FALSE(ButtonOn(*row));
    lobby.ClickCollect(*lobby.questView, 0);
    EXPECT_EQ(Gold(), 0) << "an unfinished quest pays nothing";

    PlayerManager::AddKillsCount(1);
    lobby.ReloadLobby();
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    row = lobby.questView->EntryAt(0);
    EXPECT_EQ(Shown(row->progressText), "5/5");
    EXPECT_FLOAT_EQ(row->progressImage->fillAmount, 1.0f);
    EXPECT_TRUE(ButtonOn(*row));
    EXPECT_FALSE(Ticked(*row));
    ASSERT_TRUE(lobby.ClickCollect(*lobby.questView, 0));
    EXPECT_EQ(Gold(), 100);
    // The same row pointer is read after the click: collecting updates the row in place, without a
    // reload.
    EXPECT_EQ(Shown(row->progressText), "Completed!");
    EXPECT_TRUE(Ticked(*row));
    EXPECT_FALSE(ButtonOn(*row));
    lobby.ClickCollect(*lobby.questView, 0);
    EXPECT_EQ(Gold(), 100) << "a second click pays nothing";

    lobby.ReloadLobby();
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    row = lobby.questView->EntryAt(0);
    // The collected state comes from the profile here, since the lobby was entered again after the
    // payment.
    EXPECT_EQ(Shown(row->progressText), "Completed!");
    EXPECT_TRUE(Ticked(*row));
    EXPECT_FALSE(ButtonOn(*row));
    lobby.ClickCollect(*lobby.questView, 0);
    EXPECT_EQ(Gold(), 100) << "a collected quest stays paid after the lobby is entered again";

    // The next day the same quest is open again, counted from 45 kills.
    lobby.Wait(24h);
    row = lobby.questView->EntryAt(0);
    EXPECT_EQ(Shown(row->progressText), "0/5");
    EXPECT_FALSE(Ticked(*row));
    EXPECT_FALSE(ButtonOn(*row));
    // The new day also clears the stored completed mark; with only the starting count moved on,
    // the quest would stay collected.
    EXPECT_EQ(lobby.store->GetInt("Completed Quest Data Key56297324"), 0);
    // 50 kills minus the new start of 45 reaches the goal of 5 again, so the second day pays
    // another 100.
    PlayerManager::AddKillsCount(5);
    lobby.ReloadLobby();
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    ASSERT_TRUE(lobby.ClickCollect(*lobby.questView, 0));
    EXPECT_EQ(Gold(), 200);
}

TEST(QuestView, RowsShowTheirRewardsCurrencyAndTranslatedTexts) {
    QuestsLobby lobby; // the authored quests
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    const auto& quests = lobby.questManager->dataList;
    ASSERT_GE(quests.size(), 3u);
    ASSERT_EQ(lobby.questView->EntryCount(), quests.size());
    for (std::size_t i = 0; i < quests.size(); ++i) {
        SCOPED_TRACE(quests[i].questData.description);
        const game::ProgressEntry& row = *lobby.questView->EntryAt(i);
        EXPECT_EQ(Shown(row.descriptionText),
                  game::LocalizationManager::Localize(quests[i].questData.description));
        // A missing translation that fell back to the key would satisfy the check above, so the
        // text must also differ from the key.
        EXPECT_NE(Shown(row.descriptionText), quests[i].questData.description) << "translated, not the key";
        EXPECT_EQ(Shown(row.rewardText), std::to_string(quests[i].reward.amount));
        // The reward type's number is used as the index into iconList, so the icons must stand in
        // the order of the currency enum.
        EXPECT_EQ(ShownIcon(row), static_cast<int>(quests[i].reward.type)) << "only the reward's currency";
        EXPECT_EQ(Shown(row.progressText), "0/" + std::to_string(quests[i].questData.valueToReach));
    }

    game::LocalizationManager::SetLanguage("Russian");
    // One frame lets the open view take over the new language; it is neither closed nor opened
    // again.
    lobby.driver.RunFrames(1);
    const game::ProgressEntry& first = *lobby.questView->EntryAt(0);
    EXPECT_EQ(Shown(first.descriptionText),
              game::LocalizationManager::Localize(quests[0].questData.description));
    EXPECT_NE(Shown(first.descriptionText), "Get 5 kills.");
    EXPECT_EQ(Shown(first.progressText), "0/5") << "counts are not translated";
}

TEST(QuestView, ClosingAndOpeningAgainKeepsOneRowPerQuestAndTheirTranslatedState) {
    QuestsLobby lobby({Quest("questKill5", QuestTarget::kill, 5, {CurrencyType::GOLD, 100}),
                       Quest("questLevelUp1", QuestTarget::levelUp, 0, {CurrencyType::KEYS, 1})});
    PlayerManager::SetKillsCount(3);
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    // The second quest asks for no level-ups, so it can be collected straight away and gives the
    // test one finished row beside an open one.
    ASSERT_TRUE(lobby.ClickCollect(*lobby.questView, 1)) << "a goal of 0 is reached at once";
    EXPECT_EQ(game::CurrencyManager::GetCurrency(CurrencyType::KEYS), 1);

    auto* close = lobby.questView->closeButton->GetGameObject().GetComponent<engine::RectTransform>();
    ASSERT_TRUE(lobby.player->Click(*close));
    lobby.driver.RunFrames(1);
    EXPECT_FALSE(lobby.questView->IsVisible());

    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    // One row per quest, both in the view's own list and under its container; rows kept from the
    // first opening would make 4 children.
    EXPECT_EQ(lobby.questView->EntryCount(), 2u);
    EXPECT_EQ(lobby.questView->container->GetTransform().ChildCount(), 2u);
    EXPECT_EQ(Shown(lobby.questView->EntryAt(1)->progressText), "Completed!");
    EXPECT_TRUE(Ticked(*lobby.questView->EntryAt(1)));

    game::LocalizationManager::SetLanguage("French");
    lobby.driver.RunFrames(1);
    EXPECT_EQ(Shown(lobby.questView->EntryAt(1)->progressText),
              game::LocalizationManager::Localize("Completed!"));
    // Without this, a missing French text that fell back to the English one would still pass the
    // comparison above.
    EXPECT_NE(Shown(lobby.questView->EntryAt(1)->progressText), "Completed!")
        << "the mark follows the language";
    EXPECT_EQ(Shown(lobby.questView->EntryAt(0)->progressText), "3/5") << "counts stay as they are";
}

TEST(QuestView, IsFoundThroughTheCollectorWhileHiddenAndStaysOnePerScene) {
    QuestsLobby lobby({Quest("questKill5", QuestTarget::kill, 5, {CurrencyType::GOLD, 100})});
    // Forgets the remembered instance while the view has not been opened yet, so the next call has
    // to find the hidden view by itself.
    game::QuestViewUI::SetInstance(nullptr);
    EXPECT_EQ(game::QuestViewUI::Instance(), lobby.questView) << "hidden views are known to the collector";
    EXPECT_EQ(game::AchievementsMenuUI::Instance(), lobby.achievementsMenu);

    const auto again = engine::Template::Load("Prefabs/UI/Quests/QuestView");
    ASSERT_TRUE(again);
    // The handle does not keep the object alive. It turns false once the copy is destroyed, which
    // the frame below gives it time for.
    engine::Handle<engine::GameObject> second = engine::Instantiate(*again, &lobby.canvas->GetTransform());
    lobby.driver.RunFrames(1);
    EXPECT_FALSE(second) << "a second quest view removes itself";
    EXPECT_EQ(game::QuestViewUI::Instance(), lobby.questView);
}

TEST(QuestView, WithoutAQuestManagerTheViewOpensEmpty) {
    QuestsLobby lobby({Quest("questKill5", QuestTarget::kill, 5, {CurrencyType::GOLD, 100})});
    engine::Destroy(*lobby.questManager);
    // Carries out the destruction now, so the manager is really gone before the view opens and
    // looks for quests.
    lobby.engine.FlushDestroyed();
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    EXPECT_TRUE(lobby.questView->IsVisible());
    EXPECT_EQ(lobby.questView->EntryCount(), 0u);
}

TEST(QuestView, AViewWithoutItsListSaysSoOnceAndStaysEmpty) {
    QuestsLobby lobby({Quest("questKill5", QuestTarget::kill, 5, {CurrencyType::GOLD, 100})});
    lobby.questView->container = {};
    int warnings = 0;
    // Counts only messages of warning level or higher on the "ui" channel. The sink is set after
    // the lobby is built, so nothing logged during setup is counted.
    engine::log::SetSink([&](engine::log::Level level, std::string_view channel, std::string_view) {
        warnings += level >= engine::log::Level::Warning && channel == "ui" ? 1 : 0;
    });
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    // Ten frames with the view open would give about ten warnings if the missing list were
    // reported on each update.
    lobby.driver.RunFrames(10);
    // The sink refers to the local counter, so it is taken out before that counter goes out of
    // scope.
    engine::log::SetSink({});
    EXPECT_EQ(lobby.questView->EntryCount(), 0u);
    EXPECT_EQ(warnings, 1) << "not once a frame";
}
