// The achievements menu as a player uses it: opened from the main menu, the listing rules read off
// the rows (reached goals offer their reward until it is collected, and are reported), collecting
// pays once, and the authored list scrolls to its last row.
#include "game/Scripts/Manager/PlayerManager.h"
#include "tests/game/QuestsUI/QuestsLobby.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using game::PlayerManager;
using namespace questsui;
using ::testing::UnorderedElementsAre;

namespace {

// A missing label gives a text that no expectation uses, so the comparison fails with a readable
// message and nothing is dereferenced.
std::string Shown(const engine::Handle<engine::Text>& label) {
    return label.Get() != nullptr ? label->text : std::string("<no label>");
}

// What a player can see of one row: offered means the collect button can be pressed, taken means
// the row's tick is on.
struct Listed {
    std::string title;
    std::string progress;
    bool offered;
    bool taken;
};

// A null entry and an entry of another type both fail the cast, so either shows up as "<no row>"
// in the comparison.
Listed Read(game::AchievementsMenuUI& menu, std::size_t index) {
    auto* row = dynamic_cast<game::AchievementsEntry*>(menu.EntryAt(index));
    if (row == nullptr)
        return {"<no row>", "", false, false};
    return {Shown(row->tiitleText), Shown(row->progressText), row->getButton->IsInteractable(),
            row->completeToggle->IsOn()};
}

void ExpectListed(game::AchievementsMenuUI& menu, std::size_t index, const Listed& want) {
    const Listed got = Read(menu, index);
    // Adds the expected title to each failure below, since the calls come from loops where the
    // line alone does not name the row.
    SCOPED_TRACE(want.title);
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.progress, want.progress);
    EXPECT_EQ(got.offered, want.offered);
    EXPECT_EQ(got.taken, want.taken);
}

int Balance(CurrencyType type) {
    return game::CurrencyManager::GetCurrency(type);
}

} // namespace

TEST(AchievementsMenu, ReachedGoalsOfferTheirRewardUntilCollectedAndPayOnce) {
    // The goals cover a value past its target, one exactly on it, one short of it, one reached
    // without an identifier, and a target of 0 that is reached with no wins.
    QuestsLobby lobby(
        {}, {Achievement("ach_cleaner", "achievement_cleaner", AchievementTarget::kill, 10,
                         {CurrencyType::GOLD, 200}),
             Achievement("ach_newbie", "achievement_newbie", AchievementTarget::money, 1000,
                         {CurrencyType::KEYS, 2}),
             Achievement("ach_sergeant", "achievement_sergeant", AchievementTarget::levelUp, 5,
                         {CurrencyType::GOLD, 300}),
             Achievement("", "achievement_initiate", AchievementTarget::kill, 1, {CurrencyType::GOLD, 50}),
             Achievement("ach_fighter", "achievement_fighter", AchievementTarget::win, 0,
                         {CurrencyType::DIAMOND, 3})});
    PlayerManager::SetKillsCount(12);
    PlayerManager::SetLevel(2);
    PlayerManager::SetMaxMoneyAmount(1000); // held once, all spent since
    ASSERT_NE(lobby.achievementsMenu, nullptr);
    ASSERT_TRUE(lobby.ClickMenu("AchievementsButton"));
    game::AchievementsMenuUI& menu = *lobby.achievementsMenu;
    ASSERT_TRUE(menu.IsVisible());
    ASSERT_EQ(menu.EntryCount(), 5u);

    // Progress is shown as counted and not cut at the target, hence 12/10 and 12/1. Reached means
    // value >= target, so 1000/1000 and 0/0 are offered while 2/5 is not.
    const std::vector<Listed> firstListing = {
        {"Cleaner", "12/10", true, false}, {"Newbie", "1000/1000", true, false},
        {"Sergeant", "2/5", false, false}, {"Initiate", "12/1", true, false},
        {"Fighter", "0/0", true, false},
    };
    for (std::size_t i = 0; i < firstListing.size(); ++i)
        ExpectListed(menu, i, firstListing[i]);
    EXPECT_EQ(Shown(menu.EntryAt(0)->descriptionText), "Get 10 kills.");
    // Level 2 of 5 fills the bar to 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(menu.EntryAt(2)->progressImage->fillAmount, 0.4f);
    EXPECT_THAT(lobby.services->UnlockedAchievements(),
                UnorderedElementsAre("ach_cleaner", "ach_newbie", "ach_fighter"))
        << "reached goals are reported once listed; one without an identifier is not";

    lobby.ClickCollect(menu, 2);
    EXPECT_EQ(Balance(CurrencyType::GOLD), 0) << "an open goal pays nothing";

    // Left without collecting: the next listing still offers the rewards.
    lobby.ReloadLobby();
    // From here the rows are read through lobby.achievementsMenu, not through menu, which was
    // bound before the reload.
    ASSERT_TRUE(lobby.ClickMenu("AchievementsButton"));
    for (std::size_t i = 0; i < firstListing.size(); ++i)
        ExpectListed(*lobby.achievementsMenu, i, firstListing[i]);

    ASSERT_TRUE(lobby.ClickCollect(*lobby.achievementsMenu, 0));
    // A second click on the same row; had it paid, the gold below would be 400 and not 200.
    lobby.ClickCollect(*lobby.achievementsMenu, 0);
    ASSERT_TRUE(lobby.ClickCollect(*lobby.achievementsMenu, 1));
    EXPECT_EQ(Balance(CurrencyType::GOLD), 200);
    EXPECT_EQ(Balance(CurrencyType::KEYS), 2);
    ExpectListed(*lobby.achievementsMenu, 0, {"Cleaner", "Completed!", false, true});
    ExpectListed(*lobby.achievementsMenu, 1, {"Newbie", "Completed!", false, true});

    lobby.ReloadLobby();
    ASSERT_TRUE(lobby.ClickMenu("AchievementsButton"));
    ExpectListed(*lobby.achievementsMenu, 0, {"Cleaner", "Completed!", false, true});
    // Initiate was reached but never collected, so it keeps its offer next to the collected rows,
    // even after another reload.
    ExpectListed(*lobby.achievementsMenu, 3, {"Initiate", "12/1", true, false});
    lobby.ClickCollect(*lobby.achievementsMenu, 0);
    EXPECT_EQ(Balance(CurrencyType::GOLD), 200) << "collected once, for good";
}

TEST(AchievementsMenu, ShowingAgainListsOnceAndKeepsTheCollectedState) {
    QuestsLobby lobby({}, {Achievement("ach_initiate", "achievement_initiate", AchievementTarget::kill, 1,
                                       {CurrencyType::GOLD, 50})});
    PlayerManager::SetKillsCount(1);
    ASSERT_TRUE(lobby.ClickMenu("AchievementsButton"));
    ASSERT_TRUE(lobby.ClickCollect(*lobby.achievementsMenu, 0));
    // The menu is closed through its own button, and the frame after the click lets it hide before
    // it is opened again.
    auto* close = lobby.achievementsMenu->closeButton->GetGameObject().GetComponent<engine::RectTransform>();
    ASSERT_TRUE(lobby.player->Click(*close));
    lobby.driver.RunFrames(1);
    EXPECT_FALSE(lobby.achievementsMenu->IsVisible());

    ASSERT_TRUE(lobby.ClickMenu("AchievementsButton"));
    // The first count is the menu's own list, the second the objects under its container. Rows
    // left over from the first showing would make either one 2.
    EXPECT_EQ(lobby.achievementsMenu->EntryCount(), 1u);
    EXPECT_EQ(lobby.achievementsMenu->container->GetTransform().ChildCount(), 1u);
    ExpectListed(*lobby.achievementsMenu, 0, {"Initiate", "Completed!", false, true});
    // The 50 gold from the single collect: opening the menu again neither pays nor offers the
    // reward a second time.
    EXPECT_EQ(Balance(CurrencyType::GOLD), 50);
}

TEST(AchievementsMenu, AuthoredListLaysRowsOutOneUnderAnotherAndScrollsToTheLast) {
    QuestsLobby lobby; // the authored achievements
    // Reaches the 50,000 goal that is collected at the end of the test.
    PlayerManager::SetMaxMoneyAmount(50000);
    ASSERT_TRUE(lobby.ClickMenu("AchievementsButton"));
    game::AchievementsMenuUI& menu = *lobby.achievementsMenu;
    const auto& list = lobby.achievementsManager->dataList;
    ASSERT_GE(list.size(), 10u);
    ASSERT_EQ(menu.EntryCount(), list.size());

    // Screen y grows downward, so each row must start at or below the bottom of the one before,
    // with half a pixel allowed for rounding. The very low start value lets the first row pass.
    float previousBottom = -1e9f;
    for (std::size_t i = 0; i < menu.EntryCount(); ++i) {
        const engine::UiRect rect =
            menu.EntryAt(i)->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(rect.size.y, 40.0f) << "row " << i;
        EXPECT_GE(rect.position.y, previousBottom - 0.5f) << "row " << i << " overlaps the one above";
        previousBottom = rect.Max().y;
    }

    // The last money goal (hold 50,000 gold) sits far below the fold.
    std::size_t star = list.size();
    // star starts as list.size(), which means not found, and the assertion after the loop stops
    // the test before that value is used as an index.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].achievementData.target == AchievementTarget::money &&
            list[i].achievementData.valueToReach == 50000)
            star = i;
    ASSERT_LT(star, list.size());
    // The authored list decides the currency and the amount, so the check compares the balance
    // before and after rather than a fixed number.
    const int before = Balance(list[star].reward.type);
    ASSERT_TRUE(lobby.ClickCollect(menu, star));
    EXPECT_EQ(Balance(list[star].reward.type), before + list[star].reward.amount);
    EXPECT_EQ(Shown(menu.EntryAt(star)->progressText), "Completed!");
}
