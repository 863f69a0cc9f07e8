// The idle and latency limits: a player who does nothing for too long, or whose connection is too
// slow, is taken out of the room to the start scene. Time in the shop or the settings is not idle.
#include "RoomTestSupport.h"
#include "game/data/GameSettings.h"

using namespace roomtest;

namespace {

class Limits : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        auto& settings = game::GameSettings::Instance();
        authoredAfk_ = settings.afkTimeDisconnect;
        authoredPing_ = settings.pingDisconnect;
        settings.afkTimeDisconnect = 3;
    }
    void TearDown() override {
        game::GameSettings::Instance().afkTimeDisconnect = authoredAfk_;
        game::GameSettings::Instance().pingDisconnect = authoredPing_;
        RoomTest::TearDown();
    }
    bool InRoom() const { return Room() != nullptr && Fusion().Runner() != nullptr; }
    bool BackAtTheStart() {
        return Fusion().Runner() == nullptr &&
               engine_.Scenes().GetActiveScene().GetName() == game::GameScenes::kStartScene;
    }
    game::PlayerUI& Hud() { return *engine::FindFirstObjectOfType<game::PlayerUI>(true); }

    int authoredAfk_ = 0;
    int authoredPing_ = 0;
};

} // namespace

TEST_F(Limits, AnIdlePlayerIsTakenOutButTimeInTheShopOrSettingsDoesNotCount) {
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    // Walking is not idling.
    script_->HoldKey(engine::ScriptedInputSource::When::AtTime(engine::Time::Get().UnscaledTime()),
                     engine::Key::W, 5.0);
    RunSeconds(5.0);
    ASSERT_TRUE(InRoom());

    bool menuOpen = true;
    Hud().shopOrSettingsOpen = [&] { return menuOpen; };
    RunSeconds(6.0);
    ASSERT_TRUE(InRoom()) << "six seconds in the shop";

    menuOpen = false;
    RunSeconds(2.0);
    ASSERT_TRUE(InRoom());
    ASSERT_TRUE(RunUntil([&] { return BackAtTheStart(); }, 3.0));
    EXPECT_TRUE(RunUntil([&] { return server_->Directory().Count() == 0; }))
        << "the room closed with its only player";
}

TEST_F(Limits, ASlowConnectionIsTakenOutAFastEnoughOneStays) {
    game::GameSettings::Instance().afkTimeDisconnect = 1000;
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    hub_.SetLatency(std::chrono::milliseconds(400)); // 0.8 s there and back: below the 2 s limit
    RunSeconds(3.0);
    ASSERT_TRUE(InRoom());

    hub_.SetLatency(std::chrono::milliseconds(1100));
    ASSERT_TRUE(RunUntil([&] { return BackAtTheStart(); }, 5.0));
    hub_.SetLatency(std::chrono::milliseconds(0));
}
