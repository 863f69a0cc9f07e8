// What a player sees of the feedback views, drawn by the GL renderer in a window (under Xvfb in the
// test run) at a 16:9 and at a 20:9 screen: the damage view (flash, arrows, numbers), the crosshair
// spread with its hit marker, the scoreboard of a team match and of a free-for-all, the score panel,
// and the three feeds. The pictures go to shots/feedback-<view>-<w>x<h>.png in the build folder.
#include "FeedbackScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/ModeData.h"
#include "game/hud/BattleMessageViewUI.h"
#include "game/hud/CommonMessageViewUI.h"
#include "game/hud/CrossHireUI.h"
#include "game/hud/DamageViewUI.h"
#include "game/hud/GameLeaderboardManager.h"
#include "game/hud/PrivateMessageViewUI.h"
#include "game/hud/RankEntry.h"
#include "game/hud/RankViewUI.h"
#include "game/hud/ScoreViewUI.h"

#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

using game::PlayerTeam;
using hudfeedback::FeedbackScene;

// Installs a mode that carries only its type; everything else keeps its default. The scoreboard
// and score panel tests call it before they build their view.
void SetMode(game::ModeData::ModeType type) {
    auto mode = std::make_shared<game::ModeData>();
    mode->type = type;
    game::FusionManager::SetCurrentModeData(mode);
}

// Pixels in the rectangle (window pixels) whose colour stands out from the background's.
int InkPixels(const engine::Image& shot, const engine::UiRect& r, glm::u8vec4 background) {
    int n = 0;
    // The float edges are cut to whole pixels and the far edges are left out, so a rectangle from
    // 10.6 to 20.9 covers columns 10 to 19.
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.Max().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.Max().x); ++x) {
            // An interface rectangle may reach past the screen; the part outside is skipped,
            // because the image has no pixels to read there.
            if (x < 0 || y < 0 || x >= shot.Width() || y >= shot.Height())
                continue;
            const glm::u8vec4 p = shot.At(x, y);
            // The three channel differences are added as ints, so they cannot wrap, and alpha is
            // ignored. Against a background of (40, 40, 40), a pixel of (80, 80, 80) differs by
            // exactly 120 and is not counted, while (81, 80, 80) is.
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) >
                120)
                ++n;
        }
    return n;
}

// The component's object must have a RectTransform, since the result is used without a null check.
// The tests use the rectangle directly as image coordinates.
engine::UiRect RectOf(const engine::Component& c) {
    return c.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
}

// Runs each test once per screen size. A fatal failure in SetUp skips the test body but not
// TearDown, so TearDown must cope with an empty window or scene.
class FeedbackScreenshot : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        const glm::ivec2 size = GetParam();
        window = engine::Window::Create(
            {.title = "feedback views", .width = size.x, .height = size.y, .resizable = false});
        ASSERT_TRUE(window) << "no window could be opened";
        auto renderer = engine::GlRenderer::Create(*window);
        ASSERT_TRUE(renderer);
        scene.emplace(size, std::move(renderer));
        // Interface rectangles are compared with picture pixels one to one, so a framebuffer of
        // another size than asked for would make every later pixel check meaningless.
        ASSERT_EQ(scene->render->GetRenderer().FramebufferSize(), size);
    }
    void TearDown() override {
        // The scene owns the renderer that was created from the window, so it has to go before the
        // window does.
        scene.reset();
        window.reset();
    }

    // Draws a few frames and saves the screen as shots/feedback-<name>-<w>x<h>.png.
    std::optional<engine::Image> Shoot(const std::string& name) {
        // Gives what the test has just changed time to be laid out and drawn before the picture is
        // asked for.
        scene->driver.RunFrames(2);
        const glm::ivec2 size = GetParam();
        const auto path = std::filesystem::current_path() / "shots" /
                          fmt::format("feedback-{}-{}x{}.png", name, size.x, size.y);
        std::filesystem::create_directories(path.parent_path());
        // A picture left by an earlier run must not be loaded as if this run had drawn it.
        std::filesystem::remove(path);
        scene->render->RequestScreenshot(path, 1);
        scene->driver.RunFrames(2);
        // Fatal assertions cannot be used in a function that returns a value, so failures are
        // recorded here and the caller stops on the empty result.
        EXPECT_TRUE(scene->render->Screenshot() && scene->render->Screenshot()->Succeeded()) << name;
        auto image = engine::Image::Load(path);
        EXPECT_TRUE(image) << name;
        if (!image)
            return std::nullopt;
        return std::move(*image);
    }
    // Samples near the left edge at half height, so it only suits views that draw nothing there.
    // The damage test, with its tinted screen, samples beside each element instead.
    glm::u8vec4 Background(const engine::Image& shot) const { return shot.At(2, shot.Height() / 2); }

    void AddRoster(bool teams) {
        const char* nicks[] = {"Ana", "Ben", "Cid", "Dana", "Eli", "Fay", "Gus", "Hana", "Ivo", "June"};
        // As 7 and 10 share no factor, the scores are 0, 70, 40, 10, 80, 50, 20, 90, 60, 30: all
        // different and out of order. Kills are a tenth of the score. With teams, even indices are
        // red and odd ones blue, five each.
        for (int i = 0; i < 10; ++i)
            scene->AddPlayer(nicks[i], 10 * ((i * 7) % 10),
                             !teams       ? PlayerTeam::None
                             : i % 2 == 0 ? PlayerTeam::Red
                                          : PlayerTeam::Blue,
                             true, (i * 7) % 10, i % 4);
    }

    std::unique_ptr<engine::Window> window;
    std::optional<FeedbackScene> scene;
};

TEST_P(FeedbackScreenshot, DamageFlashArrowsAndNumbers) {
    game::DamageViewUI& view = game::DamageViewUI::Build(scene->Canvas());
    view.character = scene->character->GetHandle();
    scene->driver.RunFrames(1);
    view.GetDamage(45);
    // With the view along +Z and +X to the right, this is 45 degrees to the front right; the next
    // one is straight behind.
    view.IndicateDamageDirection({6.0f, 0.0f, 6.0f});
    view.IndicateDamageDirection({0.0f, 0.0f, -8.0f});
    // Both points lie in front of the camera and on opposite sides of its centre (-1.5 / 8 is
    // about -0.19, 1 / 6 about 0.17), which keeps the two numbers apart on screen.
    view.ShowDamageOnPosition({-1.5f, 0.5f, 8.0f}, 34);
    view.ShowDamageOnPosition({1.0f, -0.5f, 6.0f}, 120);
    auto shot = Shoot("damage");
    ASSERT_TRUE(shot);
    // The edges are tinted red; the numbers and the arrows stand out.
    const glm::u8vec4 edge = shot->At(4, 4);
    // Compared with blue rather than with a fixed colour, so the check does not depend on the
    // exact strength of the flash. The casts make the message print numbers instead of characters.
    EXPECT_GT(edge.r, edge.b + 20) << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
    for (engine::GameObject* arrow : view.Indicators()) {
        const engine::UiRect r = RectOf(*arrow->GetComponent<engine::RectTransform>());
        EXPECT_GT(
            InkPixels(*shot, r, shot->At(static_cast<int>(r.position.x), static_cast<int>(r.position.y))),
            200);
    }
    // Ensures that the loop below has both numbers to look at.
    ASSERT_EQ(view.DamageTexts().size(), 2u);
    for (const auto& number : view.DamageTexts()) {
        const engine::UiRect r = RectOf(*number->GetComponent<engine::RectTransform>());
        EXPECT_GT(
            InkPixels(*shot, r, shot->At(static_cast<int>(r.position.x), static_cast<int>(r.position.y))),
            150);
    }
}

TEST_P(FeedbackScreenshot, CrosshairSpreadOverATargetWithTheHitMarker) {
    game::CrossHireUI& crosshair = game::CrossHireUI::Build(scene->Canvas());
    scene->driver.RunFrames(1);
    crosshair.AddForce(20.0f);
    crosshair.ChangeCrossFireColor(game::CrossHireUI::kTargetColor);
    crosshair.hitMarker->SetActive(true);
    auto shot = Shoot("crosshair");
    ASSERT_TRUE(shot);
    const engine::UiRect bar = RectOf(*crosshair.leftRect);
    const glm::u8vec4 middle = shot->At(static_cast<int>(bar.Center().x), static_cast<int>(bar.Center().y));
    // A white or grey bar has equal red and green and would fail here.
    EXPECT_GT(middle.r, middle.g + 80) << "red over a target";
    EXPECT_GT(InkPixels(*shot, RectOf(*crosshair.hitMarker->GetComponent<engine::RectTransform>()),
                        Background(*shot)),
              100);
}

TEST_P(FeedbackScreenshot, ScoreboardOfATeamMatch) {
    SetMode(game::ModeData::ModeType::TeamMatch);
    // The side each team is drawn on is checked below against this choice, so it is set before the
    // board is built and shown.
    game::PhotonTeamUtil::CurrentTeam = PlayerTeam::Blue;
    AddRoster(true);
    game::GameLeaderboardManager& board = game::GameLeaderboardManager::Build(scene->Canvas());
    board.Show();
    auto shot = Shoot("scoreboard-teams");
    ASSERT_TRUE(shot);
    ASSERT_EQ(board.blueTeamRankView->VisibleRows().size(), 5u);
    const engine::UiRect blue = RectOf(*board.blueTeamRankView);
    const engine::UiRect red = RectOf(*board.redTeamRankView);
    EXPECT_LT(blue.Max().x, red.position.x) << "the local team on the left";
    for (const game::RankEntry* row : board.redTeamRankView->VisibleRows()) {
        const engine::UiRect r = RectOf(*row);
        EXPECT_GT(r.Max().y, 0.0f);
        EXPECT_LT(r.Max().y, static_cast<float>(shot->Height())) << "every row on screen";
    }
}

TEST_P(FeedbackScreenshot, ScoreboardOfAFreeForAll) {
    SetMode(game::ModeData::ModeType::DeathMatch);
    AddRoster(false);
    game::GameLeaderboardManager& board = game::GameLeaderboardManager::Build(scene->Canvas());
    board.Show();
    auto shot = Shoot("scoreboard-common");
    ASSERT_TRUE(shot);
    const auto rows = board.commonRankView->VisibleRows();
    // Fatal, because the last row is taken from the list next.
    ASSERT_EQ(rows.size(), 10u);
    const engine::UiRect last = RectOf(*rows.back());
    EXPECT_LE(last.Max().y, static_cast<float>(shot->Height()));
}

TEST_P(FeedbackScreenshot, ScorePanelOfATeamMatch) {
    SetMode(game::ModeData::ModeType::TeamMatch);
    AddRoster(true);
    game::ScoreViewUI& panel = game::ScoreViewUI::Build(scene->Canvas());
    scene->driver.RunFrames(1);
    game::PhotonTeamUtil::redTeamScore = 12;
    game::PhotonTeamUtil::blueTeamScore = 7;
    // Index 3 is Dana: blue, 10 points, 1 kill and 3 deaths.
    panel.ShowScore(scene->roster->players, scene->roster->players[3]);
    auto shot = Shoot("score");
    ASSERT_TRUE(shot);
    EXPECT_GT(InkPixels(*shot, RectOf(*panel._individualScoreText), Background(*shot)), 150);
}

TEST_P(FeedbackScreenshot, TheThreeFeeds) {
    game::CommonMessageViewUI& common = game::CommonMessageViewUI::Build(scene->Canvas());
    game::PrivateMessageViewUI& personal = game::PrivateMessageViewUI::Build(scene->Canvas());
    game::BattleMessageViewUI& kills = game::BattleMessageViewUI::Build(scene->Canvas());
    scene->driver.RunFrames(1);
    common.ShowMessage("<color=#C8B30D>Ben</color> joined the room");
    common.ShowMessage("<color=yellow>Ana</color>: anyone near the bridge?");
    common.ShowMessage("Round two starts");
    personal.ShowMessage("You killed Ben  <color=#C8B30D>+10 gold</color>");
    personal.ShowMessage("+10 experience");
    for (const char* line : {"Ana [Rifle] Ben", "Cid [Grenade] Dana", "Eli [Knife] Fay", "You [Sniper] Gus"})
        kills.ShowMessage(line);
    // About 18 frames for the messages to come in. Shoot adds four more, so all four kill lines
    // must still be listed after roughly 0.73 s.
    scene->driver.RunSeconds(0.6);
    auto shot = Shoot("feeds");
    ASSERT_TRUE(shot);
    EXPECT_EQ(kills.Messages().size(), 4u);
    for (const auto& d : kills.Messages()) {
        const engine::UiRect r = RectOf(*d.text);
        EXPECT_LE(r.Max().x, static_cast<float>(shot->Width()));
        // The background is taken at the left edge of the line at half its height, since each line
        // has its own surroundings.
        EXPECT_GT(
            InkPixels(*shot, r, shot->At(static_cast<int>(r.position.x), static_cast<int>(r.Center().y))),
            80);
    }
}

// The first size is exactly two thirds of the canvas's 1920 x 1080; the second keeps that height
// and is 480 pixels wider, which shows how the views sit on a wide screen.
INSTANTIATE_TEST_SUITE_P(Screens, FeedbackScreenshot,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& param) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // plain x, as in 1280x720.
                             return std::to_string(param.param.x) + "x" + std::to_string(param.param.y);
                         });

} // namespace
