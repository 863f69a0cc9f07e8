// The match interface drawn by the GL renderer (under Xvfb in the test run) at 1280 x 720 and at a
// phone's 2400 x 1080: the play view in a fight (hurt, hitting back, the feeds and the chat, the
// touch controls on the phone), the pause menu, the respawn menu and the end of the match. The
// pictures go to shots/ in the build folder.
#include "engine/physics/CharacterController.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/characters/InputMode.h"
#include "tests/game/session/RoomTestSupport.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>

using namespace roomtest;
namespace calls = game::CharacterCalls;

namespace {

// The two spots share x and height and lie 6 units apart along z, so looking from one to the other
// is a turn of about 0 degrees.
constexpr glm::vec3 kHere{24.0f, 3.0f, 14.0f};
constexpr glm::vec3 kThere{24.0f, 3.0f, 20.0f};

// Brightness from 0 to 255 in whole numbers, with the weights 3, 6 and 1 out of 10. The channels
// widen to int before the sum, so it cannot overflow a byte.
int Luma(glm::u8vec4 p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

// The share of a widget's screen rectangle whose pixels pass the test.
template <class Test> double Share(const engine::Image& shot, const engine::GameObject& widget, Test test) {
    // The rectangle is used directly as pixel positions, so the picture must have the size of the
    // screen. The right and bottom edges are left out.
    const engine::UiRect r = widget.GetComponent<engine::RectTransform>()->ScreenRect();
    int n = 0;
    int all = 0;
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.Max().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.Max().x); ++x)
            if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height()) {
                ++all;
                n += test(shot.At(x, y)) ? 1 : 0;
            }
    // Pixels outside the picture count neither as hits nor in the total. A widget wholly outside
    // gives 0, which fails the "greater than" checks instead of dividing by zero.
    return all > 0 ? static_cast<double>(n) / all : 0.0;
}
bool Written(glm::u8vec4 p) {
    // White gives 255 and full yellow 229, so both count as writing; full green gives only 153 and
    // does not.
    return Luma(p) > 200;
}
bool Greenish(glm::u8vec4 p) {
    // Compares the channels with each other and not with a fixed level, so grey and white fail at
    // any brightness, while a dark green such as 60, 140, 70 passes.
    return p.g > p.r + 25 && p.g > p.b + 15;
}

class PlayerUIScreenshot : public RoomTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    std::unique_ptr<engine::Renderer> MakeRenderer() override {
        // The test parameter is the screen size. It is stored here because the window needs it
        // first, and Shoot and the test body read it later.
        size_ = GetParam();
        window_ = engine::Window::Create(
            {.title = "hud test", .width = size_.x, .height = size_.y, .resizable = false});
        if (!window_)
            return nullptr;
        // The renderer is made from the window, so window_ has to outlive it. That is why the
        // fixture holds the window.
        return engine::GlRenderer::Create(*window_);
    }
    void TearDown() override {
        // The base is taken down while the window still exists, and the window goes last. The
        // other order would pull it away from a renderer that may still be in use.
        RoomTest::TearDown();
        window_.reset();
    }

    std::vector<std::uint8_t> Ints(std::initializer_list<int> values) {
        engine::net::RpcArgsWriter args;
        for (int v : values)
            args.Int(v);
        return args.Take();
    }
    game::BaseCharacterEntity* Copy(const ProtocolPeer& peer) const {
        // Finds this client's own copy of a peer's character. It is null while there is no roster,
        // no entry for the peer or no character in the entry, so RunUntil can poll it while the
        // peer is still arriving.
        auto* entry = Roster() != nullptr ? Roster()->GetPlayerByID(peer.Id()) : nullptr;
        return entry != nullptr ? entry->baseEntity.Get() : nullptr;
    }
    void Tell(ProtocolPeer& from, std::uint16_t call, std::vector<std::uint8_t> payload) {
        // The call goes out from the peer's runner but is addressed to the local player's
        // character, so it arrives over the network as it would from another player.
        from.runner.SendRpc({LocalCharacter()->Object()->NetworkId(), call, payload,
                             engine::net::RpcTarget::All(), false, true});
    }

    std::optional<engine::Image> Shoot(const std::string& name) {
        // Two frames let the latest changes reach the screen before the picture is asked for.
        driver_.RunFrames(2);
        const auto path = std::filesystem::current_path() / "shots" /
                          fmt::format("hud-{}-{}x{}.png", name, size_.x, size_.y);
        std::filesystem::create_directories(path.parent_path());
        // A picture from an earlier run is deleted first; otherwise Load could pick it up when no
        // new one was written. The size is part of the name, as in hud-fight-1280x720.png, so the
        // two runs do not overwrite each other.
        std::filesystem::remove(path);
        render_->RequestScreenshot(path, 1);
        driver_.RunFrames(2);
        auto shot = engine::Image::Load(path);
        EXPECT_TRUE(shot) << path;
        if (shot) {
            EXPECT_EQ(shot->Width(), size_.x);
            EXPECT_EQ(shot->Height(), size_.y);
        }
        return shot;
    }
    static engine::GameObject& Shown(const std::string& path) {
        engine::GameObject* object = engine::FindGameObject(path);
        EXPECT_NE(object, nullptr) << path;
        EXPECT_TRUE(object != nullptr && object->ActiveInHierarchy()) << path;
        // A reference has to refer to something, so a missing path records a failure and returns
        // this empty object. An object that exists but is hidden also fails, yet is returned
        // itself.
        static engine::GameObject none("none");
        return object != nullptr ? *object : none;
    }

    glm::ivec2 size_{0};
    std::unique_ptr<engine::Window> window_;
};

} // namespace

TEST_P(PlayerUIScreenshot, ThePlayViewInAFightAndTheThreeMenus) {
    // With automatic shooting and aiming off, the character does only what the steps below ask
    // for. The steps build on each other, so each menu or view has to be left before the next one
    // is opened.
    game::SettingsManager::SetAutoShoot(false);
    game::SettingsManager::SetAutoAim(false);
    game::InputMode::Reset();
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::TeamMatch));
    ProtocolPeer& ben = AddPeer(ModeData::ModeType::TeamMatch);
    // The local team is only known after joining, so Ben is given whichever side is the opposite
    // one. Cleo joins the local side.
    const PlayerTeam other = LocalCharacter()->team == PlayerTeam::Red ? PlayerTeam::Blue : PlayerTeam::Red;
    ben.SpawnCharacter("Ben", other, kThere);
    engine::net::RpcArgsWriter equipment;
    equipment.StringArray(std::vector<std::string>{"melee_combat_knife", "pistol_viper_p9"})
        .StringArray(std::vector<std::string>{});
    ben.CharacterCall(calls::InitEquipmentRpc, equipment.Take());
    ProtocolPeer& cleo = AddPeer(ModeData::ModeType::TeamMatch);
    cleo.SpawnCharacter("Cleo", LocalCharacter()->team, {30.0f, 3.0f, 24.0f});
    // The peers' characters arrive over the network and the local one finishes its set-up in its
    // own time; both are waited for before anything is done with them.
    ASSERT_TRUE(RunUntil([&] { return Copy(ben) != nullptr && Copy(cleo) != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return LocalCharacter()->IsSetUp(); }));
    Settle(20);

    // Face Ben across the open floor.
    game::PlayerCharacterEntity* me = LocalCharacter();
    if (auto* controller = me->characterController.Get()) {
        // The character controller is off while the position is written, so the jump is not
        // handled as a movement, and comes back on at the new spot.
        controller->SetEnabled(false);
        me->GetGameObject().GetTransform().SetPosition(kHere);
        controller->SetEnabled(true);
    }
    const glm::vec3 eye = me->CameraParent()->GetTransform().Position();
    // The eye is read after the move. The aim is at a point 1.2 above Ben's position; the first
    // angle is the height over the level distance, the second the turn around the vertical axis,
    // both in degrees.
    const glm::vec3 d = kThere + glm::vec3(0.0f, 1.2f, 0.0f) - eye;
    me->RotationInput() = {glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z)))),
                           glm::degrees(std::atan2(d.x, d.z))};
    driver_.RunFrames(2);

    // A fight: Ben hits us from the front, we hit him back, the feeds fill, Cleo writes.
    game::PlayerUI& hud = *game::PlayerUI::Instance();
    LocalCharacter()->CallSelectWeapon(2);
    RunSeconds(0.8);
    Tell(ben, calls::AddDamagePartRpc, Ints({static_cast<int>(ben.Id()), 64}));
    ASSERT_TRUE(RunUntil([&] { return LocalCharacter()->armor < 100; }, 3.0));
    // The damage number, the hit marker and the feed lines are set off directly on the interface,
    // with no real shot behind them. Only Ben's hit and Cleo's chat line travel as calls from the
    // peers.
    hud.ShowDamageNumber(*Copy(ben), 27);
    hud.hitMarkerEnable();
    hud.ShowBattleMessage("<color=green>You</color> [Viper P9] <color=red>Ben</color>");
    hud.ShowBattleMessage("<color=red>Ben</color> [Grenade] <color=blue>Cleo</color>");
    hud.ShowPrivateMessage("Enemy Killed <color=yellow>+10</color>");
    engine::net::RpcArgsWriter chat;
    chat.Int(static_cast<int>(cleo.Id())).String("cover me, <b>left</b> side");
    cleo.RoomCall(game::RoomCalls::ShowChatMessageRpc, chat.Take());
    Settle(10);
    // The phone: a finger on the screen brings the touch controls.
    if (size_.x > 2000)
        script_->PointerDown(engine::ScriptedInputSource::When::AtFrame(engine::Time::Get().FrameCount() + 1),
                             0, glm::vec2(size_.x * 0.3f, size_.y * 0.5f));
    // And we are answering.
    hud.OnClickChatButton();
    hud.chatInputField->SetText("on my way");
    driver_.RunFrames(3);
    // The wide screen was given a touch a few lines up and must show the controls; at 1280 there
    // was none and they must stay hidden.
    EXPECT_EQ(hud.IsTouchControlsShown(), size_.x > 2000);
    auto shot = Shoot("fight");
    ASSERT_TRUE(shot);
    // Letters cover only a small part of their rectangle, so 3 percent of bright pixels is enough
    // to tell a written clock from an empty one.
    EXPECT_GT(Share(*shot, Shown("GameView/UiGroup/Timer/TimerText"), Written), 0.03)
        << "the clock is written";
    EXPECT_GT(Share(*shot, Shown("GameView/UiGroup/Vitals/HealthText"), Written), 0.03);
    if (size_.x > 2000) {
        // The finger is lifted once the picture is taken, so it does not stay pressed during the
        // scope and the menus.
        script_->PointerUp(engine::ScriptedInputSource::When::AtFrame(engine::Time::Get().FrameCount() + 1),
                           0);
        driver_.RunFrames(2);
    }

    hud.OnClickChatButton();

    // Through the sniper's scope: the sight alone, the rest of the play view out of the way.
    me->CallSelectWeapon(3);
    RunSeconds(0.8);
    // The same call switches the sight on and, further down, off again. The second one is needed
    // to bring back the play view before the pause menu is shown.
    me->OnClickAim();
    driver_.RunFrames(2);
    EXPECT_TRUE(hud.IsScopeShown());
    shot = Shoot("scope");
    ASSERT_TRUE(shot);
    EXPECT_FALSE(hud.uiGroup->ActiveSelf());
    me->OnClickAim();
    driver_.RunFrames(2);
    EXPECT_FALSE(hud.IsScopeShown());

    hud.ShowPauseMenu();
    shot = Shoot("pause");
    ASSERT_TRUE(shot);
    EXPECT_GT(Share(*shot, Shown("PauseMenu/Window/Buttons/ResumeButton"), Greenish), 0.4)
        << "the green resume button";
    // A second call leaves the pause menu again, so that it does not lie over the pictures that
    // follow.
    hud.ShowPauseMenu();

    // Ben kills us.
    Tell(ben, calls::AddDamagePartRpc, Ints({static_cast<int>(ben.Id()), 250}));
    // Losing all health and dying are separate steps: the damage is waited for first, then Ben's
    // peer sends the death call with his id, and only after that is the respawn menu expected.
    ASSERT_TRUE(RunUntil([&] { return LocalCharacter()->health == 0; }));
    Tell(ben, calls::CallDieRPC, Ints({static_cast<int>(ben.Id())}));
    ASSERT_TRUE(RunUntil([&] { return hud.IsRespawnMenuShown(); }));
    shot = Shoot("respawn");
    ASSERT_TRUE(shot);
    EXPECT_GT(Share(*shot, Shown("RespawnMenu/Window/Buttons/RespawnButton"), Greenish), 0.4);
    // The limit on blue is what tells gold from white: 255, 200, 60 passes, while white has 255 in
    // blue and fails.
    EXPECT_GT(Share(*shot, Shown("RespawnMenu/Window/Killer/EnemyNameText"),
                    [](glm::u8vec4 p) { return p.r > 180 && p.g > 140 && p.b < 120; }),
              0.02)
        << "the killer's name in gold";

    // The end of the match, our team ahead.
    if (LocalCharacter()->team == PlayerTeam::Red)
        game::PhotonTeamUtil::redTeamScore = 4;
    else
        game::PhotonTeamUtil::blueTeamScore = 4;
    // The kills and the team score are written before the match is ended, so they are in place
    // when the end menu opens. The 4 points go to whichever team the local player is on.
    Self()->kills = 3;
    Room()->EndMatchEvent();
    shot = Shoot("end");
    ASSERT_TRUE(shot);
    EXPECT_GT(Share(*shot, Shown("EndMenu/Window/Buttons/PlayButton"), Greenish), 0.4);
    EXPECT_GT(Share(*shot, Shown("EndMenu/Window/GameResultText"),
                    [](glm::u8vec4 p) { return p.r > 150 && p.g > 130 && p.b < 80; }),
              0.02)
        << "Victory in gold";
}

// One run per size. The limit of 2000 used in the test lies between the two widths, so only the
// second run takes the touch steps.
INSTANTIATE_TEST_SUITE_P(Screens, PlayerUIScreenshot,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& param) {
                             // Names the run after its size, as in 1280x720. GoogleTest accepts
                             // only letters, digits and underscores here, so a separator such as a
                             // dash would not do.
                             return fmt::format("{}x{}", param.param.x, param.param.y);
                         });
