// What a player sees from start-up to the lobby's menus, drawn by the GL renderer (under Xvfb in the
// test run) at 1280 x 720 and 2400 x 1080: the consent dialog, the loading view, the lobby, the map
// menu, the profile and the settings. The pictures go to shots/ in the build folder.
#include "GameWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "game/ui/LoadingViewUI.h"
#include "game/ui/MapMenuUI.h"
#include "game/ui/ProfileMenuUI.h"
#include "game/ui/SettingsMenuUI.h"
#include "game/ui/TermOfUseDialog.h"

#include <fmt/format.h>
#include <set>

using namespace scenestest;

namespace {

// Integer brightness with weights 3, 6 and 1 over 10, so it stays within 0 to 255: (100, 200, 50)
// gives 1550 / 10 = 155.
int Luma(glm::u8vec4 p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

// The share of the widget's screen rectangle whose pixels pass the test.
template <class Test> double Share(const engine::Image& shot, const engine::Component& widget, Test test) {
    // The rectangle is cut to whole pixels and its far edges are left out. Pixels outside the
    // picture count neither as hits nor in the total, so a widget partly off the screen is judged
    // by its visible part.
    const engine::UiRect r = widget.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    int n = 0;
    int all = 0;
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.Max().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.Max().x); ++x)
            if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height()) {
                ++all;
                n += test(shot.At(x, y)) ? 1 : 0;
            }
    // An empty or wholly off-screen rectangle yields 0, which fails the "greater than" checks
    // instead of dividing by zero.
    return all > 0 ? static_cast<double>(n) / all : 0.0;
}
// Green must lead red by more than 25 and blue by more than 15, so greys and white fail while (60,
// 160, 80) passes. The sums are done in int and cannot wrap at 255.
bool Greenish(glm::u8vec4 p) {
    return p.g > p.r + 25 && p.g > p.b + 15;
}
// Takes near-white pixels as lettering; pure white has a brightness of 255.
bool Text(glm::u8vec4 p) {
    return Luma(p) > 200;
}

class LobbyScreenshot : public GameTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // The order matters: the renderer is made from the window and then handed over to the world. A
    // failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        GameTest::SetUp();
        size_ = GetParam();
        window_ = engine::Window::Create(
            {.title = "lobby test", .width = size_.x, .height = size_.y, .resizable = false});
        ASSERT_TRUE(window_) << "no window could be opened";
        auto renderer = engine::GlRenderer::Create(*window_);
        ASSERT_TRUE(renderer);
        Start(std::move(renderer), size_);
    }
    // The reverse of SetUp: the world holds the renderer, which was built on the window, so the
    // world has to go first.
    void TearDown() override {
        world.reset();
        window_.reset();
        GameTest::TearDown();
    }

    // Runs two frames so the latest change is drawn, asks for the picture, runs two more to have
    // it written, then loads it back from disk. The result is empty if loading failed, so callers
    // assert on it before they measure anything; a wrong size is reported but the picture is still
    // returned.
    std::optional<engine::Image> Shoot(const std::string& name) {
        world->Frames(2);
        const auto path = std::filesystem::current_path() / "shots" /
                          fmt::format("lobby-{}-{}x{}.png", name, size_.x, size_.y);
        std::filesystem::create_directories(path.parent_path());
        // Without this, a picture left by an earlier run could be loaded and pass for the new one.
        std::filesystem::remove(path);
        world->render->RequestScreenshot(path, 1);
        world->Frames(2);
        auto shot = engine::Image::Load(path);
        EXPECT_TRUE(shot) << path;
        if (shot) {
            EXPECT_EQ(shot->Width(), size_.x);
            EXPECT_EQ(shot->Height(), size_.y);
        }
        return shot;
    }

    glm::ivec2 size_{0};
    std::unique_ptr<engine::Window> window_;
};

} // namespace

TEST_P(LobbyScreenshot, FromTheConsentDialogToTheLobbysMenus) {
    GameWorld& w = *world;
    ASSERT_TRUE(w.RunUntil([&] { return w.Visible<game::TermOfUseDialog>() != nullptr; }));
    auto* terms = w.Visible<game::TermOfUseDialog>();
    auto shot = Shoot("consent");
    ASSERT_TRUE(shot);
    // A button is mostly filled with its colour, hence 0.4; letters cover little of their
    // rectangle, hence the far lower limits for texts.
    EXPECT_GT(Share(*shot, *terms->accept, Greenish), 0.4) << "the accept button is green";
    EXPECT_GT(Share(*shot, *terms->titleText, Text), 0.02) << "the title is written";

    ASSERT_TRUE(w.Click(*terms->accept));
    // The condition is never true, so this is a plain wait of half a second and its result is of
    // no interest.
    w.RunUntil([&] { return false; }, 0.5); // half the bar
    auto* loading = w.Visible<game::LoadingViewUI>();
    ASSERT_NE(loading, nullptr);
    // Checked before the picture is taken, because Shoot runs four more frames and the bar would
    // move on.
    EXPECT_NEAR(loading->Progress(), 0.5f, 0.1f);
    shot = Shoot("loading");
    ASSERT_TRUE(shot);
    EXPECT_GT(Share(*shot, *loading->hintText, Text), 0.01) << "a hint is written";

    ASSERT_TRUE(w.RunUntil([&] { return w.InLobby(); }));
    w.Frames(10);
    shot = Shoot("lobby");
    ASSERT_TRUE(shot);
    engine::GameObject* battle = w.Find("BattleButton");
    ASSERT_NE(battle, nullptr);
    EXPECT_GT(Share(*shot, *battle->GetComponent<engine::Button>(), Greenish), 0.4) << "the battle button";

    ASSERT_TRUE(w.Click("MapButton"));
    auto* menu = w.Visible<game::MapMenuUI>();
    ASSERT_NE(menu, nullptr);
    // No colours are measured for the menus: Shoot's own checks of loading and size are enough
    // here.
    ASSERT_TRUE(Shoot("map-menu"));
    menu->Hide();

    ASSERT_TRUE(w.Click("ProfileButton"));
    auto* profile = w.Visible<game::ProfileMenuUI>();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(Shoot("profile"));
    profile->Hide();

    ASSERT_TRUE(w.Click("SettingsButton"));
    ASSERT_NE(w.Visible<game::SettingsMenuUI>(), nullptr);
    ASSERT_TRUE(Shoot("settings"));
}

// Each test of the fixture runs once per size, including the one defined further down. The
// generated suffix, such as 1280x720, has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, LobbyScreenshot,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& param) {
                             return fmt::format("{}x{}", param.param.x, param.param.y);
                         });

TEST_P(LobbyScreenshot, TheRoomItsEndAndItsExitDialog) {
    GameWorld& w = *world;
    ASSERT_TRUE(w.RunUntil([&] { return w.Visible<game::TermOfUseDialog>() != nullptr; }));
    ASSERT_TRUE(w.Click(*w.Visible<game::TermOfUseDialog>()->accept));
    ASSERT_TRUE(w.RunUntil([&] { return w.InLobby(); }));
    ASSERT_TRUE(w.Click("BattleButton"));
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(); }));
    w.RunUntil([&] { return false; }, 1.5); // on its feet, the clock running
    auto shot = Shoot("room");
    ASSERT_TRUE(shot);
    // The first-person view of the arena: many colours, not a blank screen.
    std::set<int> colours;
    // Every seventh pixel in both directions is plenty: 183 x 103 = 18849 samples at 1280 x 720.
    for (int y = 0; y < shot->Height(); y += 7)
        for (int x = 0; x < shot->Width(); x += 7) {
            const auto p = shot->At(x, y);
            // Keeps the top three bits of each channel, so slight shading does not count as a new
            // colour: (200, 100, 40) becomes 6, 3, 1 and the code 384 + 24 + 1 = 409, out of 512
            // possible ones.
            colours.insert((p.r / 32) << 6 | (p.g / 32) << 3 | (p.b / 32));
        }
    EXPECT_GE(colours.size(), 10u);

    w.TapKey(engine::Key::Escape);
    w.Frames(2);
    ASSERT_TRUE(w.Click("QuitButton")) << "the pause menu's leave button";
    w.Frames(2);
    auto* leave = w.Find("ExitMatchButton");
    ASSERT_NE(leave, nullptr);
    shot = Shoot("room-exit-dialog");
    ASSERT_TRUE(shot);
    EXPECT_GT(
        Share(*shot, *leave->GetComponent<engine::Button>(), [](glm::u8vec4 p) { return p.r > p.g + 40; }),
        0.4)
        << "the red leave button";
    // Staying in the room is what allows the match to be ended from inside it in the next step.
    ASSERT_TRUE(w.Click("CancelButton"));

    // Ends the match directly, so the test need not wait for the room's clock.
    game::RoomSceneManager::Existing()->EndMatchEvent();
    shot = Shoot("room-end");
    ASSERT_TRUE(shot);
    auto* play = w.Find("PlayButton");
    ASSERT_NE(play, nullptr);
    EXPECT_GT(Share(*shot, *play->GetComponent<engine::Button>(), Greenish), 0.4) << "the green play button";
}
