// The connection failure view: the cause in the player's language, and the reconnect button that
// restarts the lobby only while the host of the rooms can be reached.
#include "LobbyScene.h"
#include "game/session/FusionManager.h"
#include "game/ui/ConnectionFailedViewUI.h"

namespace {

// Replaces the two things the view reaches outside itself, the restart of the lobby and the
// network check, with a counter and a switch that each test can read or set.
class ConnectionFailed : public ::testing::Test {
protected:
    void SetUp() override {
        view = &scene.PlaceView<game::ConnectionFailedViewUI>("Prefabs/UI/Lobby/ConnectionFailedView");
        // Belongs to the class and not to this view, so it is set again before each test.
        game::ConnectionFailedViewUI::reconnectAction = [this] { ++restarts; };
        // Notes which host was asked for and answers with the current value of reachable, so a
        // test can change the answer between two clicks.
        engine::NetworkReachability::SetProbe([this](std::string_view host) {
            asked = std::string(host);
            return reachable;
        });
    }
    // The endpoint is shared state that outlives the fixture; clearing it keeps one test's address
    // out of the next.
    void TearDown() override { game::FusionManager::Endpoint() = {}; }

    lobbyui::LobbyScene scene;
    game::ConnectionFailedViewUI* view = nullptr;
    int restarts = 0;
    bool reachable = false;
    std::string asked;
};

TEST_F(ConnectionFailed, ShowsTheCauseInThePlayersLanguage) {
    EXPECT_FALSE(view->IsVisible());
    view->Show("connectionFailedRoomFull");
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(view->errorDescriptionText->text, "The room is full. Try another map or mode.");
    // The view is not shown again here: text already on screen has to follow the change of
    // language.
    game::LocalizationManager::SetLanguage("German");
    EXPECT_EQ(view->errorDescriptionText->text,
              game::LocalizationManager::Localize("connectionFailedRoomFull"));
    EXPECT_NE(view->errorDescriptionText->text, "The room is full. Try another map or mode.");
    // The language is shared as well, so it is put back.
    game::LocalizationManager::SetLanguage("English");
    view->Show("");
    EXPECT_EQ(view->errorDescriptionText->text, "") << "no stale cause";
}

TEST_F(ConnectionFailed, ReconnectRestartsTheLobbyOnlyWhileTheHostCanBeReached) {
    // The view takes the host to ask for from this endpoint.
    game::FusionManager::Endpoint().address = "10.1.2.3";
    game::FusionManager::Endpoint().port = 7777;
    view->Show("connectionFailedNoServer");
    ASSERT_TRUE(scene.ClickNamed("ReconnectButton"));
    EXPECT_EQ(asked, "10.1.2.3");
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(view->IsVisible()) << "without network nothing happens";

    reachable = true;
    ASSERT_TRUE(scene.ClickNamed("ReconnectButton"));
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(view->IsVisible());

    view->Show("connectionFailedLost");
    // Closing hides the view just as a reconnect does, but the counter stays at 1.
    ASSERT_TRUE(scene.ClickNamed("Close"));
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(restarts, 1);
}

TEST_F(ConnectionFailed, ASessionServerOnThisMachineIsReachableWithoutAnyOtherNetwork) {
    engine::NetworkReachability::Reset(); // the machine's own interfaces
    game::FusionManager::Endpoint().address = "127.0.0.1";
    game::FusionManager::Endpoint().port = 7777;
    // A condition on the machine running the test; without a loopback interface the rest would
    // prove nothing.
    ASSERT_TRUE(engine::NetworkReachability::HasLoopback());
    EXPECT_TRUE(game::ConnectionFailedViewUI::IsNetworkReachable());
    view->Show("connectionFailedNoServer");
    ASSERT_TRUE(scene.ClickNamed("ReconnectButton"));
    EXPECT_EQ(restarts, 1);

    for (const char* host : {"127.0.0.1", "127.8.9.10", "::1", "localhost"})
        EXPECT_TRUE(engine::NetworkReachability::IsLoopbackHost(host)) << host;
    for (const char* host : {"10.0.0.1", "128.0.0.1", "::2", "example.org", ""})
        EXPECT_FALSE(engine::NetworkReachability::IsLoopbackHost(host)) << host;
}

} // namespace
