// The game from start-up to a room and back, played as a player plays it: buttons found by their
// names and clicked, keys pressed.
#include "GameWorld.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/SessionRunner.h"
#include "engine/net/StartGameArgs.h"
#include "engine/render/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Manager/LuckyBoxEntity.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/ExpCalc.h"
#include "game/data/GameDataBase.h"
#include "game/session/LoadingSceneManager.h"
#include "game/ui/AchievementsMenuUI.h"
#include "game/ui/ConnectionFailedViewUI.h"
#include "game/ui/ExitGameDialog.h"
#include "game/ui/LoadingViewUI.h"
#include "game/ui/LuckyBoxUI.h"
#include "game/ui/MapEntry.h"
#include "game/ui/MapMenuUI.h"
#include "game/ui/ModeEntry.h"
#include "game/ui/OffersMenuUI.h"
#include "game/ui/ProfileMenuUI.h"
#include "game/ui/QuestViewUI.h"
#include "game/ui/RewardLevelDialog.h"
#include "game/ui/RewardViewUI.h"
#include "game/ui/SettingsMenuUI.h"
#include "game/ui/TermOfUseDialog.h"

using namespace scenestest;
using game::ModeData;

namespace {

// These tests drive the whole program through a GameWorld: they click widgets, tap keys and wait
// with RunUntil for the scene or view that should follow. Most begin with StartToLobby, which
// deals with the consent dialog, and go on into a room with the battle button. Failures are staged
// by taking the server away, filling the room beforehand or making the character's spawn yield
// nothing; each must end in the lobby with a view that gives the reason. The profile outlives a
// world, so a second Start in one test acts as a restart of the program.
class LobbyFlow : public GameTest {
protected:
    // Start-up to the lobby of a player who gave consent before.
    GameWorld& StartToLobby() {
        GameWorld& w = Start();
        // Each test has a new profile, so the dialog normally appears and is accepted here.
        // Consent is asked about only after Start, which points the preferences at this test's
        // store.
        if (!game::TermOfUseDialog::UserIsConsent()) {
            EXPECT_TRUE(w.RunUntil([&] { return w.Visible<game::TermOfUseDialog>() != nullptr; }));
            EXPECT_TRUE(w.Click(*w.Visible<game::TermOfUseDialog>()->accept));
        }
        EXPECT_TRUE(w.RunUntil([&] { return w.InLobby(); }));
        w.Frames(2);
        return w;
    }
    // Needs the lobby's map menu to exist. Rows that are gone or have no data are passed over, and
    // null means that no row has this mode. The row still belongs to the menu.
    game::ModeEntry* ModeRow(ModeData::ModeType type) {
        for (const auto& row : game::MapMenuUI::Singleton()->mapModesList)
            if (row && row->Data() && row->Data()->type == type)
                return row.Get();
        return nullptr;
    }
    // Searches the menu's current list by map name, under the same conditions as ModeRow.
    game::MapEntry* MapRow(const std::string& name) {
        for (const auto& row : game::MapMenuUI::Singleton()->currentListMaps)
            if (row && row->Data() && row->Data()->mapName == name)
                return row.Get();
        return nullptr;
    }
};

} // namespace

TEST_F(LobbyFlow, TheFirstStartAsksForConsentOnceAndTheLobbyFollowsAboutASecondLater) {
    GameWorld& w = Start();
    ASSERT_TRUE(w.RunUntil([&] { return w.Visible<game::TermOfUseDialog>() != nullptr; }));
    EXPECT_NE(w.Visible<game::LoadingViewUI>(), nullptr) << "the loading view is under the dialog";
    // Half a second at 60 frames a second, long enough for a load that did not wait for consent to
    // show itself.
    w.Frames(30);
    auto* loading = engine::FindFirstObjectOfType<game::LoadingSceneManager>(false);
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->IsLoadingLobby()) << "loading waits for consent";

    ASSERT_TRUE(w.Click(*w.Visible<game::TermOfUseDialog>()->accept));
    const double accepted = engine::Time::Get().CurrentTime();
    EXPECT_EQ(w.Visible<game::TermOfUseDialog>(), nullptr);
    float last = 0.0f;
    bool smooth = true;
    // RunUntil calls this once before each frame, so the bar is sampled frame by frame and
    // compared with the previous sample. Filling in about a second at 60 frames a second means
    // steps near 0.017; a fall, or a jump of 0.1 or more, clears the flag for good.
    ASSERT_TRUE(w.RunUntil([&] {
        smooth = smooth && loading->BarValue() >= last && loading->BarValue() - last < 0.1f;
        last = loading->BarValue();
        return last >= 1.0f;
    }));
    EXPECT_TRUE(smooth) << "the bar rises step by step";
    EXPECT_NEAR(engine::Time::Get().CurrentTime() - accepted, 1.0, 0.1);
    ASSERT_TRUE(w.RunUntil([&] { return w.InLobby(); }));
    EXPECT_GE(engine::Time::Get().CurrentTime() - accepted, 1.0) << "never sooner than a second";

    // Later starts never ask again.
    GameWorld& again = Start();
    again.Frames(5);
    EXPECT_EQ(again.Visible<game::TermOfUseDialog>(), nullptr);
    ASSERT_TRUE(again.RunUntil([&] { return again.InLobby(); }, 3.0));
}

TEST_F(LobbyFlow, EveryButtonOfTheLobbyOpensItsView) {
    GameWorld& w = StartToLobby();
    // Hides the view by a direct call, without a key press, and lets null through. The two frames
    // let the change take effect before the next button is clicked.
    auto closeWithEscapeOrHide = [&](game::BaseViewUI* view) {
        if (view != nullptr)
            view->Hide();
        w.Frames(2);
    };
    ASSERT_TRUE(w.Click("MapButton"));
    ASSERT_NE(w.Visible<game::MapMenuUI>(), nullptr);
    closeWithEscapeOrHide(w.Visible<game::MapMenuUI>());

    ASSERT_TRUE(w.Click("ProfileButton"));
    auto* profile = w.Visible<game::ProfileMenuUI>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->entries.size(), game::ProfileMenuUI::kEntryCount);
    closeWithEscapeOrHide(profile);

    ASSERT_TRUE(w.Click("SettingsButton"));
    ASSERT_NE(w.Visible<game::SettingsMenuUI>(), nullptr);
    w.TapKey(engine::Key::Escape);
    w.Frames(2);
    EXPECT_EQ(w.Visible<game::SettingsMenuUI>(), nullptr) << "the back key closes the settings";
    EXPECT_EQ(w.Visible<game::ExitGameDialog>(), nullptr) << "and does not open the exit dialog meanwhile";

    ASSERT_TRUE(w.Click("RewardsButton"));
    ASSERT_NE(w.Visible<game::RewardViewUI>(), nullptr);
    closeWithEscapeOrHide(w.Visible<game::RewardViewUI>());

    ASSERT_TRUE(w.Click("QuestsButton"));
    ASSERT_NE(w.Visible<game::QuestViewUI>(), nullptr);
    closeWithEscapeOrHide(w.Visible<game::QuestViewUI>());

    ASSERT_TRUE(w.Click("AchievementsButton"));
    ASSERT_NE(w.Visible<game::AchievementsMenuUI>(), nullptr);
    closeWithEscapeOrHide(w.Visible<game::AchievementsMenuUI>());

    ASSERT_TRUE(w.Click("OpenOffers"));
    w.Frames(2);
    auto* offers = game::OffersMenuUI::Instance();
    ASSERT_NE(offers, nullptr);
    EXPECT_TRUE(offers->IsVisible());
    offers->Hide();

    auto* luckyBox = engine::FindFirstObjectOfType<game::LuckyBoxEntity>(false);
    ASSERT_NE(luckyBox, nullptr);
    // This button is reached through its component, not by name.
    ASSERT_TRUE(w.Click(*luckyBox->button));
    ASSERT_NE(w.Visible<game::LuckyBoxUI>(), nullptr);
    closeWithEscapeOrHide(w.Visible<game::LuckyBoxUI>());

    // The arsenal, the shop and the leaderboard are not offered yet.
    EXPECT_EQ(w.Find("ArsenalButton"), nullptr);
    EXPECT_EQ(w.Find("ShopButton"), nullptr);

    // The back key opens the exit dialog; its exit quits the game.
    w.TapKey(engine::Key::Escape);
    w.Frames(2);
    auto* exit = w.Visible<game::ExitGameDialog>();
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(w.Click(*exit->exitButton));
    // Quitting is only recorded as a request on the engine, so the test can read it and still tear
    // the world down in order.
    EXPECT_TRUE(w.engine.QuitRequested());
}

TEST_F(LobbyFlow, TheChosenMapAndModeMakeTheRoomAndTheExitDialogLeadsBackToTheLobby) {
    GameWorld& w = StartToLobby();
    ASSERT_TRUE(w.Click("MapButton"));
    game::ModeEntry* teamMatch = ModeRow(ModeData::ModeType::TeamMatch);
    ASSERT_NE(teamMatch, nullptr);
    // The mode is chosen before the map row is looked up, so the lookup sees the list as it stands
    // after that choice.
    ASSERT_TRUE(w.Click(*teamMatch->toggle));
    game::MapEntry* quarry = MapRow("Quarry");
    ASSERT_NE(quarry, nullptr);
    ASSERT_TRUE(w.Click(*quarry->button));
    // The choice is already in force here, before any room is joined.
    EXPECT_EQ(game::FusionManager::CurrentModeType(), ModeData::ModeType::TeamMatch);
    game::MapMenuUI::Singleton()->Hide();
    w.Frames(2);

    ASSERT_TRUE(w.Click("BattleButton"));
    auto* loading = w.Visible<game::LoadingViewUI>();
    ASSERT_NE(loading, nullptr) << "the loading view shows the map while the room is joined";
    EXPECT_EQ(loading->nameMapText->text, "Quarry");
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(); }));
    // The session is named after the map and the mode, joined by a space, so players who choose
    // the same pair meet in the same room. The full-room test relies on this as well.
    EXPECT_EQ(game::FusionManager::Instance()->Runner()->Session().SessionName(), "Quarry TeamMatch");
    EXPECT_NE(game::RoomPlayersManager::Existing()->Self()->GetTeam(), game::PlayerTeam::None);

    // Escape opens the pause menu, whose leave button asks; the exit leaves the room and forgets its
    // map and mode.
    w.Frames(10);
    w.TapKey(engine::Key::Escape);
    w.Frames(2);
    ASSERT_TRUE(w.Click("QuitButton"));
    w.Frames(2);
    ASSERT_TRUE(w.Click("ExitMatchButton"));
    // Checked straight after the click, without waiting for the lobby: the room is forgotten and
    // its runner dropped as part of leaving, not when the next scene loads.
    EXPECT_EQ(game::FusionManager::CurrentMapData, nullptr) << "the room's map and mode are forgotten";
    EXPECT_EQ(game::FusionManager::CurrentModeData(), nullptr);
    EXPECT_EQ(game::FusionManager::Instance()->Runner(), nullptr);
    ASSERT_TRUE(w.RunUntil([&] { return w.InLobby(); }));
    // The server learns of the departure over the transport and is serviced once a frame, so the
    // empty directory has to be waited for.
    EXPECT_TRUE(w.RunUntil([&] { return w.server->Directory().Count() == 0; })) << "the room closed with us";
}

TEST_F(LobbyFlow, ALevelGainedInAMatchOpensTheLevelUpDialogInTheLobby) {
    const auto* rewards = game::GameDataBase::Instance().levelRewardsData.get();
    ASSERT_NE(rewards, nullptr);
    ASSERT_NE(rewards->Find(2), nullptr) << "the catalogue rewards level 2";
    GameWorld& w = StartToLobby();
    EXPECT_EQ(w.Visible<game::RewardLevelDialog>(), nullptr)
        << "a first start at level 1 has nothing to show";

    ASSERT_TRUE(w.Click("BattleButton"));
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(); }));
    // Experience is added directly instead of being earned by play. One point more than level 1
    // requires puts the player just inside level 2.
    game::PlayerManager::AddExp(game::ExpCalc::GetNextExp(1) + 1); // one level up in the match
    ASSERT_EQ(game::PlayerManager::GetLevel(), 2);
    w.TapKey(engine::Key::Escape);
    w.Frames(2);
    ASSERT_TRUE(w.Click("QuitButton"));
    w.Frames(2);
    ASSERT_TRUE(w.Click("ExitMatchButton"));
    ASSERT_TRUE(w.RunUntil([&] { return w.InLobby(); }));
    // The dialog is looked for two frames after the lobby has started, which gives it time to
    // open.
    w.Frames(2);
    auto* dialog = w.Visible<game::RewardLevelDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->levelReward, 2);
}

TEST_F(LobbyFlow, AJoinThatFailsShowsWhyAndReconnectRestartsTheLobby) {
    GameWorld& w = StartToLobby();
    // Nobody hosts rooms any more.
    w.pump.server = nullptr;
    w.server.reset();
    w.serverTransport.reset();
    ASSERT_TRUE(w.Click("BattleButton"));
    // The failure must be reported within 10 s of game time, so a join that hangs fails the test
    // too.
    ASSERT_TRUE(w.RunUntil([&] { return w.Visible<game::ConnectionFailedViewUI>() != nullptr; }, 10.0));
    auto* failed = w.Visible<game::ConnectionFailedViewUI>();
    EXPECT_EQ(failed->errorDescriptionText->text, "The game server could not be reached.");
    EXPECT_EQ(w.Visible<game::LoadingViewUI>(), nullptr) << "the loading view is hidden";
    EXPECT_EQ(game::FusionManager::Instance()->Runner(), nullptr);

    ASSERT_TRUE(w.Click(*failed->recconectButton));
    w.Frames(2);
    EXPECT_EQ(w.Visible<game::ConnectionFailedViewUI>(), nullptr);
    // InLobby asks for a started lobby in the active scene, so it would still be false if the
    // restart were unfinished after two frames.
    EXPECT_TRUE(w.InLobby());
}

TEST_F(LobbyFlow, AConnectionLostInARoomLeadsBackToTheLobbyWithTheReason) {
    GameWorld& w = StartToLobby();
    ASSERT_TRUE(w.Click("BattleButton"));
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(); }));
    // The same teardown as for a failed join, but now with the player already in the room.
    w.pump.server = nullptr;
    w.server.reset();
    w.serverTransport.reset();
    // Both conditions must hold in the same frame, so a message shown while still in the room
    // would not be enough.
    ASSERT_TRUE(
        w.RunUntil([&] { return w.InLobby() && w.Visible<game::ConnectionFailedViewUI>() != nullptr; }));
    EXPECT_EQ(w.Visible<game::ConnectionFailedViewUI>()->errorDescriptionText->text,
              "The connection to the game server was lost.");
}

TEST_F(LobbyFlow, AFullRoomIsRefusedWithItsReasonInTheLobby) {
    GameWorld& w = StartToLobby();
    // Other players fill the room of the menu's map and mode first.
    auto* menu = game::MapMenuUI::Singleton();
    // Read from the menu's present selection without opening it, since the battle button joins
    // with that same selection.
    const auto map = menu->selectMapEntry->Data();
    const auto mode = menu->selectModeEntry->Data();
    std::vector<std::unique_ptr<engine::net::SessionRunner>> others;
    // The others alone use up the map's limit. If it were 8, eight of them would join and our
    // player would be the ninth.
    for (int i = 0; i < map->maxPlayersCount; ++i) {
        auto& other = *others.emplace_back(std::make_unique<engine::net::SessionRunner>());
        engine::net::StartGameArgs args;
        // Name and properties come from the same helpers as the game's own, so the others end up
        // in the very room our player will ask for.
        args.sessionName = game::FusionManager::SessionName(*map, *mode);
        args.properties = game::FusionManager::SessionProperties(*map, *mode);
        args.playerCount = map->maxPlayersCount;
        args.hub = &w.hub;
        // The result is ignored here; whether each one got in is checked through IsRunning below.
        other.StartGame(args, [](const engine::net::StartGameResult&) {});
    }
    // These runners are not part of the engine, so running frames does not move them. They have to
    // be polled by hand inside every wait.
    auto pollOthers = [&] {
        for (auto& other : others)
            other->Poll();
    };
    ASSERT_TRUE(w.RunUntil([&] {
        pollOthers();
        return std::all_of(others.begin(), others.end(), [](const auto& o) { return o->IsRunning(); });
    }));

    ASSERT_TRUE(w.Click("BattleButton"));
    // Polling goes on while our player tries to join, so that the others stay connected and keep
    // their places.
    ASSERT_TRUE(w.RunUntil([&] {
        pollOthers();
        return w.Visible<game::ConnectionFailedViewUI>() != nullptr;
    }));
    EXPECT_EQ(w.Visible<game::ConnectionFailedViewUI>()->errorDescriptionText->text,
              "The room is full. Try another map or mode.");
    EXPECT_EQ(w.Visible<game::LoadingViewUI>(), nullptr);
    EXPECT_TRUE(w.InLobby());
    // Done while the world still stands: the runners were given a pointer to its hub, and the
    // world is destroyed only in TearDown.
    for (auto& other : others)
        other->Shutdown();
}

TEST_F(LobbyFlow, ACharacterThatCannotBeSpawnedLeadsBackToTheLobbyWithTheReason) {
    GameWorld& w = StartToLobby();
    ASSERT_TRUE(w.Click("BattleButton"));
    // The factory is registered on the runner, so the runner must exist first, yet the replacement
    // has to be in place before the room spawns the character.
    ASSERT_TRUE(w.RunUntil([&] { return game::FusionManager::Instance()->Runner() != nullptr; }));
    // Every spawn builds nothing.
    game::FusionManager::Instance()->Runner()->RegisterTemplateFactory(
        game::GameDataBase::Instance().playerPrefab.name,
        [](const glm::vec3&, const glm::quat&) { return engine::Handle<engine::GameObject>{}; });
    ASSERT_TRUE(w.RunUntil([&] { return game::RoomSceneManager::Existing() != nullptr; }));
    const double entered = engine::Time::Get().CurrentTime();
    ASSERT_TRUE(w.RunUntil([&] { return w.InLobby(); }, 10.0));
    // Three attempts have two waits of one second between them, hence the 2.0. With the further
    // 1.0 and the tolerance, anything from 2 to 4 seconds passes.
    EXPECT_NEAR(engine::Time::Get().CurrentTime() - entered, 2.0 + 1.0, 1.0)
        << "three attempts a second apart";
    ASSERT_NE(w.Visible<game::ConnectionFailedViewUI>(), nullptr);
    EXPECT_EQ(w.Visible<game::ConnectionFailedViewUI>()->errorDescriptionText->text,
              "Your character could not enter the room.");
}

TEST_F(LobbyFlow, TheSharePictureIsWrittenToTheCacheFolder) {
    GameWorld& w = StartToLobby();
    const auto file =
        game::PersistentData::TemporaryCacheFolder() / game::LobbySceneManager::kSharedPictureName;
    // A picture left from an earlier run would make the check after the call fail. Removing a file
    // that does not exist is not an error.
    std::filesystem::remove(file);
    game::LobbySceneManager::Existing()->OnClickShareButton();
    // The call only asks for the picture; nothing is on disk until later frames have run.
    EXPECT_FALSE(std::filesystem::exists(file)) << "one frame later";
    w.Frames(3);
    auto picture = engine::Image::Load(file);
    ASSERT_TRUE(picture) << file;
    // The file must decode as an image of real size, so an empty or token picture would not pass.
    EXPECT_GT(picture->Width(), 100);
}
