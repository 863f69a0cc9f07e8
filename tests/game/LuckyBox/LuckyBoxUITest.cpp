// The lucky box view played as a player would: its buttons clicked, the strip run frame by frame
// until the outcome dialog shows.
#include "game/ui/LuckyBoxUI.h"

#include "engine/ui/UiImage.h"
#include "game/Scripts/Manager/LuckyBoxEntity.h"
#include "game/Scripts/Manager/LuckyBoxManager.h"
#include "tests/game/LuckyBox/LobbyViewScene.h"

#include <gtest/gtest.h>

using game::LuckyBoxUI;
using Type = game::CurrencyData::CurrencyType;

namespace {

// Fixture for the view tests. SetUp() adds the box manager first, then places the view prefab,
// runs a frame and indexes the scene again, and only then takes the view from Instance(). Tests
// act through scene.Click() and read back either the captions or the public parts of the view.
class LuckyBoxViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        box = &engine::CreateGameObject("LuckyBoxManager")->AddComponent<game::LuckyBoxManager>();
        ASSERT_NE(scene.Place("Prefabs/UI/LuckyBox/LuckyBox"), nullptr);
        scene.driver.RunFrames(1);
        scene.collector->Reinitialize(); // the scene is indexed again once the view is placed
        view = LuckyBoxUI::Instance();
        ASSERT_NE(view, nullptr);
    }
    // Live entry widgets under the strip's container.
    std::size_t Widgets() {
        engine::Transform& entries = view->entryContainerTr->GetTransform();
        std::size_t live = 0;
        // Children that are present but switched off are left out, so the result can be compared
        // with the strip's own list of entries.
        for (std::size_t i = 0; i < entries.ChildCount(); ++i)
            live += entries.GetChild(i)->GetGameObject().ActiveSelf() ? 1 : 0;
        return live;
    }

    LobbyViewScene scene;
    game::LuckyBoxManager* box = nullptr;
    LuckyBoxUI* view = nullptr;
};

} // namespace

TEST_F(LuckyBoxViewTest, TheStillStripAndTheCaptions) {
    game::CurrencyManager::SetCurrency(Type::KEYS, 12);
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("KeysBalance"), "Keys: 12");
    EXPECT_EQ(view->usualBoxText->text, "Open"); // the free box is due
    EXPECT_EQ(view->rareBoxText->text, "5");
    EXPECT_EQ(view->uniqueBoxText->text, "10");
    engine::Transform* rareName = view->openRareBoxButton->GetTransform().Find("Name");
    ASSERT_NE(rareName, nullptr);
    EXPECT_EQ(rareName->GetGameObject().GetComponent<engine::Text>()->text, "Rare");
    // Edges at -1050 and 1050: entries at 1050, 750, ..., -750, each showing a pool picture.
    ASSERT_EQ(view->Strip().Entries().size(), 7u);
    // A step of 300 gives 1050, 750, 450, 150, -150, -450 and -750, which makes seven. An equal
    // widget count shows that no extra widget is left switched on.
    EXPECT_EQ(Widgets(), 7u);
    for (const auto& entry : view->Strip().Entries()) {
        engine::GameObject* widget = view->EntryObject(entry.id);
        ASSERT_NE(widget, nullptr);
        // The comparison is exact, without a tolerance: the widget has to carry the very x of its
        // entry.
        EXPECT_EQ(widget->GetComponent<engine::RectTransform>()->anchoredPosition.x, entry.x);
        EXPECT_EQ(widget->GetComponentInChildren<engine::UiImage>()->sprite, entry.reward->GetIcon());
    }
    scene.driver.RunFrames(30);
    EXPECT_FALSE(view->Strip().IsRolling()); // nothing moves while idle
    EXPECT_EQ(Widgets(), 7u);
}

TEST_F(LuckyBoxViewTest, AFreeRollRunsToTheRewardDialogAndTheNextCostsKeys) {
    // 20 keys would cover any price shown on the buttons, so a balance that stays at 20 proves
    // that the first roll was free and not merely refused.
    game::CurrencyManager::SetCurrency(Type::KEYS, 20);
    ASSERT_TRUE(scene.Click("Common"));
    ASSERT_TRUE(view->Strip().IsRolling());
    EXPECT_FALSE(view->openUsualBoxButton->interactable);
    EXPECT_FALSE(view->openRareBoxButton->interactable);
    // The click's result is ignored on purpose; what counts is that no keys are taken while a roll
    // is under way.
    scene.Click("Epic"); // disabled while rolling
    EXPECT_EQ(game::CurrencyManager::GetCurrency(Type::KEYS), 20);

    // The condition also checks, each time it is asked, that widgets and strip entries stay equal
    // in number while entries come and go.
    ASSERT_TRUE(scene.RunUntil([&] {
        EXPECT_EQ(Widgets(), view->Strip().Entries().size());
        return !view->Strip().IsRolling();
    }));
    // One more frame after the strip stops, before the end entry and the dialog are looked at.
    scene.driver.RunFrames(1);
    engine::GameObject* end = scene.Find("End");
    ASSERT_NE(end, nullptr);
    // The winning entry comes to rest at the centre of the strip, x = 0, within a hundredth of a
    // unit.
    EXPECT_NEAR(end->GetComponent<engine::RectTransform>()->anchoredPosition.x, 0.0f, 0.01f);
    EXPECT_EQ(end->GetComponentInChildren<engine::UiImage>()->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(end->GetComponentInChildren<engine::UiImage>()->sprite, view->Strip().RewardData().GetIcon());

    EXPECT_EQ(scene.TextOf("Title"), "Congratulations!");
    const std::string outcome = scene.TextOf("TextLine");
    // rfind with position 0 can match only at the start, so this is a "begins with" check. The
    // test does not fix which prize comes up, so both wordings pass.
    EXPECT_TRUE(outcome.rfind("You got ", 0) == 0 || outcome.rfind("Duplicate ", 0) == 0) << outcome;
    EXPECT_TRUE(view->Strip().RewardData().arsenalReward->IsPurchased());
    ASSERT_TRUE(scene.Click("PositiveButton"));

    EXPECT_EQ(game::CurrencyManager::GetCurrency(Type::KEYS), 20);
    EXPECT_TRUE(view->openUsualBoxButton->interactable);
    EXPECT_EQ(view->usualBoxText->text, "Open for 2 keys");
    game::CurrencyManager::SetCurrency(Type::KEYS, 3);
    // The click itself succeeds because the button is live; it is the roll that is refused,
    // leaving the 3 keys alone.
    ASSERT_TRUE(scene.Click("Rare")); // 3 keys, rare costs 5: nothing happens
    EXPECT_FALSE(view->Strip().IsRolling());
    EXPECT_EQ(game::CurrencyManager::GetCurrency(Type::KEYS), 3);
    ASSERT_TRUE(scene.Click("Common"));
    EXPECT_TRUE(view->Strip().IsRolling());
    // The second common box is no longer free: 3 keys less 2 leaves 1.
    EXPECT_EQ(game::CurrencyManager::GetCurrency(Type::KEYS), 1);
    ASSERT_TRUE(scene.RunUntil([&] { return !view->Strip().IsRolling(); }));
    EXPECT_TRUE(scene.Click("PositiveButton"));
}

TEST_F(LuckyBoxViewTest, TheLobbyObjectOpensTheViewAndCountsDownTheFreeBox) {
    view->Hide();
    auto* lobbyObject = scene.Place("Prefabs/UI/LuckyBox/LuckyBoxObject");
    ASSERT_NE(lobbyObject, nullptr);
    auto* entity = lobbyObject->GetComponent<game::LuckyBoxEntity>();
    ASSERT_NE(entity, nullptr);
    // The manager is given its handle to the lobby object by hand, before Launch().
    box->luckyBoxEntity = entity->GetHandleAs<game::LuckyBoxEntity>();
    entity->Launch();
    scene.driver.RunFrames(1);
    EXPECT_TRUE(entity->IsShown());
    EXPECT_NE(scene.Find("FreeTitle"), nullptr);
    // Find() gives null for a label that is not shown, so the title and the timer have to swap
    // places when the wait begins.
    EXPECT_EQ(scene.Find("FreeTimer"), nullptr);

    ASSERT_TRUE(scene.Click("LuckyBoxObject"));
    EXPECT_TRUE(view->IsVisible());

    game::TimeManager::LuckyBox::Time_SetWaitTime(game::TimeSpan(3, 59, 30));
    scene.driver.RunFrames(1);
    EXPECT_FALSE(entity->IsShown());
    EXPECT_EQ(scene.Find("FreeTitle"), nullptr);
    EXPECT_EQ(scene.TextOf("FreeTimer"), "03:59:30");
    // Four hours outlast the wait of 3:59:30 by half a minute, so the free box is due again on the
    // next frame.
    engine::WallClock::Advance(std::chrono::hours(4));
    scene.driver.RunFrames(1);
    EXPECT_TRUE(entity->IsShown());
}

TEST_F(LuckyBoxViewTest, AViewHiddenInTheMiddleOfARollStillGivesThePrize) {
    game::CurrencyManager::SetCurrency(Type::KEYS, 5);
    // Five keys are exactly the price of the rare box, hence the balance of 0 checked below.
    ASSERT_TRUE(view->Open(game::LuckyBoxManager::RollType::Rare));
    scene.driver.RunFrames(10);
    ASSERT_TRUE(view->Strip().IsRolling());
    const auto prize = view->Strip().RewardData().arsenalReward;
    // Ownership has to be read before Hide(): afterwards the prize is owned in either case, while
    // the dialog's wording depends on the state before the roll.
    const bool owned = prize->IsPurchased();
    // Hiding ends the roll at once and hands over the prize already chosen, so the keys paid are
    // not lost.
    view->Hide();
    EXPECT_FALSE(box->IsRolling());
    EXPECT_TRUE(prize->IsPurchased());
    EXPECT_EQ(game::CurrencyManager::GetCurrency(Type::KEYS), 0);
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("TextLine").rfind(owned ? "Duplicate " : "You got ", 0), 0u);
}
