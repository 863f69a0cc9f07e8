// The main menu as a player meets it: the nick field, the level bar, the currency bar with its shop
// button, the share and rate buttons, the map card beside the battle button, and the quit dialog.
#include "LobbyScene.h"
#include "engine/input/Key.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/ExpCalc.h"
#include "game/ui/ExitGameDialog.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MapMenuUI.h"
#include "game/ui/PlayerInfoView.h"

using game::CurrencyManager;
using game::PlayerManager;
using CurrencyType = game::CurrencyData::CurrencyType;

namespace {

// Plays the main menu through scripted clicks and typing, then compares what the widgets show with
// the static player and currency managers behind them. Tests first seed the profile, then call
// Open, which places the template and runs two frames so the widgets have filled. Reads by name go
// through the scene's collector, which is indexed again on each lookup. The last test covers the
// quit dialog, whose result is the engine's quit flag.
const engine::ScriptedInputSource::When kNow = engine::ScriptedInputSource::When::AtFrame(0);

class MainMenu : public ::testing::Test {
protected:
    // Called from the test bodies rather than from SetUp, so a test can store a nick, level or
    // balance before the menu reads it. It returns void because ASSERT macros need that.
    void Open() {
        menu = &scene.PlaceView<game::MainMenuUI>("Prefabs/UI/Lobby/MainMenu");
        scene.driver.RunFrames(2);
        field = menu->nickField.Get();
        ASSERT_NE(field, nullptr);
    }
    // The player presses the field, selects what it holds (Ctrl+A) and types.
    void TypeIntoNick(const std::string& typed) {
        ASSERT_TRUE(scene.Click(*field));
        scene.script->PressKey(kNow, engine::Key::LeftControl);
        scene.player->TapKey(engine::Key::A);
        // Control is released before typing, so the letters arrive as plain text and replace the
        // selection.
        scene.script->ReleaseKey(kNow, engine::Key::LeftControl);
        scene.player->Type(typed);
        scene.driver.RunFrames(1);
    }

    lobbyui::LobbyScene scene;
    game::MainMenuUI* menu = nullptr;
    engine::InputField* field = nullptr;
};

TEST_F(MainMenu, TheNickFieldShowsTheStoredNickAndStoresANameTypedWithoutLeadingBlank) {
    PlayerManager::SetNick("Rookie");
    Open();
    EXPECT_EQ(field->text, "Rookie");
    TypeIntoNick("Ann Lee");
    EXPECT_EQ(field->text, "Ann Lee");
    EXPECT_EQ(PlayerManager::GetNick(), "Ann Lee");
}

TEST_F(MainMenu, ANameBeginningWithWhiteSpaceEmptiesTheFieldAndKeepsTheStoredNick) {
    PlayerManager::SetNick("Rookie");
    Open();
    // Plain, no-break and ideographic spaces all count as leading white space. The literals are
    // split because B is a hex digit: written together, the last escape would swallow the first
    // letter of Bob.
    for (const char* typed : {" Bob",
                              "\xC2\xA0"
                              "Bob",
                              "\xE3\x80\x80"
                              "Bob"}) {
        SCOPED_TRACE(typed);
        TypeIntoNick(typed);
        EXPECT_EQ(field->text, "");
        EXPECT_EQ(PlayerManager::GetNick(), "Rookie");
    }
    // Typing on into the emptied field stores the name.
    scene.player->Type("Bob");
    // No new click is made, so the field must keep its focus after it has been emptied.
    EXPECT_EQ(field->text, "Bob");
    EXPECT_EQ(PlayerManager::GetNick(), "Bob");
    // White space the field does not let a player type is refused all the same.
    menu->SetPlayerNick("\tTab");
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(PlayerManager::GetNick(), "Bob");
}

TEST_F(MainMenu, AProfileWithoutNickGetsAGuestNickInTheField) {
    Open();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(field->text.rfind("Guest-", 0), 0u) << field->text;
    EXPECT_EQ(PlayerManager::GetNick(), field->text);
}

TEST_F(MainMenu, TheLevelBarShowsLevelThreeWithItsExperienceOfFourHundred) {
    // Pins the experience table first, since the texts and the bar below rest on it: 150 of 400
    // gives 0.375.
    ASSERT_EQ(game::ExpCalc::GetNextExp(3), 400);
    PlayerManager::SetLevel(3);
    PlayerManager::SetExp(150);
    Open();
    EXPECT_EQ(scene.TextOf("Level"), "3");
    EXPECT_EQ(scene.TextOf("Value"), "150 / 400");
    auto* bar = scene.Find("ExperienceBar")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(bar->Value(), 0.375f);
}

TEST_F(MainMenu, TheCurrencyBarFollowsTheBalancesAndItsShopButtonRunsTheLobbysHook) {
    CurrencyManager::SetCurrency(CurrencyType::GOLD, 1250);
    CurrencyManager::SetCurrency(CurrencyType::DIAMOND, 35);
    Open();
    EXPECT_EQ(scene.TextOf("GoldText"), "1250");
    EXPECT_EQ(scene.TextOf("DiamondText"), "35");
    EXPECT_EQ(scene.Find("GoldIcon")->GetComponent<engine::UiImage>()->sprite,
              CurrencyManager::GetCurrencyIcon(CurrencyType::GOLD));
    EXPECT_EQ(scene.Find("DiamondIcon")->GetComponent<engine::UiImage>()->sprite,
              CurrencyManager::GetCurrencyIcon(CurrencyType::DIAMOND));

    // 1250 + 100 gives 1350 and 35 - 5 gives 30. One frame is enough for the open menu to follow,
    // without placing it again.
    CurrencyManager::AddCurrency(CurrencyType::GOLD, 100);
    CurrencyManager::RemoveCurrency(CurrencyType::DIAMOND, 5);
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("GoldText"), "1350");
    EXPECT_EQ(scene.TextOf("DiamondText"), "30");

    // ClickNamed reports that the press landed, not that it had an effect; with the hook empty the
    // press must simply pass.
    EXPECT_TRUE(scene.ClickNamed("AddCurrencyButton")) << "without a shop a press does nothing";
    int shopShown = 0;
    // The hook is static and captures a local counter. The scene's destructor empties it, so it
    // does not reach the next test.
    game::CurrencyViewUI::openShopAction = [&] { ++shopShown; };
    EXPECT_TRUE(scene.ClickNamed("AddCurrencyButton"));
    EXPECT_EQ(shopShown, 1);
}

TEST_F(MainMenu, RateOpensTheStorePageOfTheGameAndShareOpensNothing) {
    Open();
    EXPECT_TRUE(scene.ClickNamed("ShareButton"));
    // The scene's link opener records addresses in this list, so an empty list after a landed
    // press shows that sharing opens no link.
    EXPECT_TRUE(scene.opened.empty());
    EXPECT_TRUE(scene.ClickNamed("RateButton"));
    EXPECT_EQ(scene.opened,
              std::vector<std::string>{"https://quarrion.game/store/app/?id=game.quarrion.arena"});
}

TEST_F(MainMenu, TheMapCardShowsTheMapAndModeChosenInTheMapMenu) {
    Open();
    auto& maps = scene.PlaceView<game::MapMenuUI>("Prefabs/UI/Lobby/MapMenu"); // over the main menu
    scene.driver.RunFrames(1);
    // Nothing has been clicked yet, so these are the choices the map menu makes by itself.
    EXPECT_EQ(scene.TextOf("MapName"), "Quarry");
    EXPECT_EQ(scene.TextOf("ModeName"), "Deathmatch");
    auto* preview = scene.Find("Preview")->GetComponent<engine::UiImage>();
    EXPECT_EQ(preview->sprite.name, "Sprites/Maps/QuarryPreview");

    ASSERT_TRUE(scene.ClickNamed("MapButton")) << "the lobby wires it to the map menu";
    // Opened directly, because the lobby code that links the button to the menu is not part of
    // this scene.
    maps.Show();
    // The mode comes first: a mode change filters the rows and may move the selected map.
    ASSERT_TRUE(scene.ClickNamed("TeamMatch"));
    ASSERT_TRUE(scene.ClickNamed("Canyon"));
    maps.Hide();
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("MapName"), "Canyon");
    EXPECT_EQ(scene.TextOf("ModeName"), "Team Match");
    // The image pointer was taken before the choice, so the card has to change the sprite on the
    // same widget.
    EXPECT_EQ(preview->sprite.name, "Sprites/Maps/CanyonPreview");
}

TEST_F(MainMenu, TheLobbysButtonsAreThereByName) {
    Open();
    for (const char* name :
         {"BattleButton", "MapButton", "ProfileButton", "SettingsButton", "RewardsButton", "QuestsButton",
          "AchievementsButton", "LeaderboardButton", "ArsenalButton", "ShopButton", "ExitButton"}) {
        SCOPED_TRACE(name);
        engine::GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object->GetComponent<engine::Button>(), nullptr);
        // The buttons are pressed one after another in the same scene, so a press that deactivated
        // the menu would fail the names after it.
        EXPECT_TRUE(scene.ClickNamed(name)) << "on screen and pressable";
    }
}

} // namespace

namespace {

TEST(ExitGameDialog, YesQuitsTheGameAndNoOnlyClosesTheDialog) {
    lobbyui::LobbyScene scene;
    auto& dialog = scene.PlaceView<game::ExitGameDialog>("Prefabs/UI/Lobby/ExitGameDialog");
    EXPECT_FALSE(dialog.IsVisible());
    dialog.Show();
    EXPECT_EQ(scene.TextOf("Question"), "Exit the game?");
    // No is tried first, while the quit flag is still clear; after Yes a false flag could no
    // longer be expected.
    ASSERT_TRUE(scene.ClickNamed("No"));
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_FALSE(scene.engine.QuitRequested());
    dialog.Show();
    ASSERT_TRUE(scene.ClickNamed("Yes"));
    EXPECT_TRUE(scene.engine.QuitRequested());
}

} // namespace
