// What a player sees, drawn by the GL renderer in a window (under Xvfb in the test run): the
// "Are you sure?" dialog over the lobby's canvas with the frame-time label in the corner, at a
// 16:9 and at a wide screen. The pictures go to shots/ in the build folder.
#include "DialogScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Util/FrameManager.h"
#include "game/Scripts/Util/FrameTimeOverlay.h"
#include "game/ui/DialogView.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each test opens a real window of the case's size, builds a dialog in a scene drawn by the GL
// renderer, saves a screenshot and loads it back from disk. The widgets' screen rectangles then
// tell where in the picture to look for panel, button and text colours. This works because layout
// and picture both use window pixels, which the first test confirms by comparing the framebuffer
// size with the case. Frames must run after the dialog is shown, and again after the screenshot is
// requested, before the file can be read.
struct ScreenCase {
    int width;
    int height;
};

class DialogScreenshot : public ::testing::TestWithParam<ScreenCase> {};

// Integer brightness from 0 to 255, weighted 3, 6 and 1. Pure red gives 76 and pure green 153, so
// the threshold of 200 used below passes light letters but not a plain red or green button.
int Luma(glm::u8vec4 p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

// Pixels in the rectangle (window pixels) at least as bright as `threshold`.
int BrightPixels(const engine::Image& shot, const engine::UiRect& r, int threshold) {
    int n = 0;
    // Edges are cut to whole pixels and the far edge is left out: from 10.6 to 20.2 it reads 10 to
    // 19. Parts outside the picture are skipped, so a rectangle may hang over its border.
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.Max().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.Max().x); ++x)
            if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height() && Luma(shot.At(x, y)) >= threshold)
                ++n;
    return n;
}

// The object must have a RectTransform; the result is in window pixels, not canvas units.
engine::UiRect RectOf(engine::GameObject& object) {
    return object.GetComponent<engine::RectTransform>()->ScreenRect();
}

TEST_P(DialogScreenshot, AreYouSureShowsItsPanelAndBothLabelsWithTheFrameTime) {
    const ScreenCase screen = GetParam();
    // Declared before the scene, which takes over the renderer, so the window is destroyed last
    // and outlives the renderer drawing into it.
    auto window = engine::Window::Create(
        {.title = "dialog test", .width = screen.width, .height = screen.height, .resizable = false});
    ASSERT_TRUE(window) << "no window could be opened";
    auto renderer = engine::GlRenderer::Create(*window);
    ASSERT_TRUE(renderer);
    uitest::DialogScene scene({screen.width, screen.height}, std::move(renderer));
    ASSERT_EQ(scene.render->GetRenderer().FramebufferSize(), glm::ivec2(screen.width, screen.height));

    game::FrameManager* frames = game::FrameManager::Instance();
    frames->lockFPS = false;
    scene.director->AreYouSure([] {}, "You will lost all saved data!");
    scene.driver.RunFrames(3);

    const std::string name =
        "are-you-sure-" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
    const auto path = std::filesystem::current_path() / "shots" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    // A picture left by an earlier run would otherwise be loaded and checked even if no new one
    // was written.
    std::filesystem::remove(path);
    // Only a request: the picture is taken while the following frames run.
    scene.render->RequestScreenshot(path, 1);
    scene.driver.RunFrames(2);
    ASSERT_TRUE(scene.render->Screenshot() && scene.render->Screenshot()->Succeeded());
    const auto shot = engine::Image::Load(path);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), screen.width);

    // The panel: centred, with its frame standing out of the dimmed screen around it.
    engine::GameObject* panel = scene.Find("Panel");
    ASSERT_NE(panel, nullptr);
    const engine::UiRect panelRect = RectOf(*panel);
    EXPECT_NEAR(panelRect.Center().x, screen.width / 2.0f, 2.0f);
    EXPECT_NEAR(panelRect.Center().y, screen.height / 2.0f, 2.0f);
    // A tenth in from the panel's left edge, clear of the centred text. The other sample lies
    // halfway between the screen's edge and the panel.
    const glm::u8vec4 inside = shot->At(static_cast<int>(panelRect.position.x + panelRect.size.x * 0.1f),
                                        static_cast<int>(panelRect.Center().y));
    const glm::u8vec4 outside =
        shot->At(static_cast<int>(panelRect.position.x / 2), static_cast<int>(panelRect.Center().y));
    // Blue is added separately because it hardly counts in Luma: a difference of 50 in blue alone
    // moves the brightness by only 5.
    EXPECT_GT(std::abs(Luma(inside) - Luma(outside)) + std::abs(inside.b - outside.b), 20)
        << "panel pixel " << int(inside.r) << "," << int(inside.g) << "," << int(inside.b) << " vs dim "
        << int(outside.r) << "," << int(outside.g) << "," << int(outside.b);

    // Both buttons: red "No" on the left, green "Yes" on the right, each with its light letters.
    engine::GameObject* no = scene.Find("NegativeButton");
    engine::GameObject* yes = scene.Find("PositiveButton");
    ASSERT_TRUE(no != nullptr && yes != nullptr);
    const engine::UiRect noRect = RectOf(*no);
    const engine::UiRect yesRect = RectOf(*yes);
    EXPECT_LT(noRect.Max().x, yesRect.position.x);
    // Near the left edge, so the sample hits the button's fill and not its label.
    const glm::u8vec4 noEdge = shot->At(static_cast<int>(noRect.position.x + noRect.size.x * 0.08f),
                                        static_cast<int>(noRect.Center().y));
    const glm::u8vec4 yesEdge = shot->At(static_cast<int>(yesRect.position.x + yesRect.size.x * 0.08f),
                                         static_cast<int>(yesRect.Center().y));
    EXPECT_GT(noEdge.r, noEdge.g + 30);
    EXPECT_GT(yesEdge.g, yesEdge.r + 30);
    engine::Text* noLabel = no->GetComponentInChildren<engine::Text>();
    engine::Text* yesLabel = yes->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(noLabel->Layout().quads.size(), 2u);  // "No"
    EXPECT_EQ(yesLabel->Layout().quads.size(), 3u); // "Yes"
    const int noInk = BrightPixels(*shot, noRect, 200);
    const int yesInk = BrightPixels(*shot, yesRect, 200);
    EXPECT_GT(noInk, 40);
    EXPECT_GT(yesInk, noInk) << "three letters take more ink than two";
    // An upper limit as well, so that a fill bright enough to count as ink would fail instead of
    // passing as letters.
    EXPECT_LT(yesInk, static_cast<int>(yesRect.size.x * yesRect.size.y / 3));

    // The frame time: a label over the whole width, height * 2 / 100 high, with text at its left.
    game::FrameTimeOverlay* overlay = frames->Overlay();
    ASSERT_NE(overlay, nullptr);
    const engine::UiRect label = RectOf(overlay->Label()->GetGameObject());
    EXPECT_EQ(label.position, glm::vec2(0.0f));
    // Whole-number division, as in the expected label: 720 gives 14 pixels and 1080 gives 21, not
    // 21.6.
    EXPECT_EQ(label.size, glm::vec2(screen.width, screen.height * 2 / 100));
    // Only the left end is searched, six label heights wide, which is 84 x 14 pixels at 1280 x
    // 720.
    EXPECT_GT(BrightPixels(*shot, {{0.0f, 0.0f}, {label.size.y * 6.0f, label.size.y}}, 200), 20);
    EXPECT_NE(overlay->Label()->text.find(" ms ("), std::string::npos);
}

TEST_P(DialogScreenshot, TheMessageBoxShowsItsTextsAndItsButtons) {
    const ScreenCase screen = GetParam();
    auto window = engine::Window::Create(
        {.title = "message test", .width = screen.width, .height = screen.height, .resizable = false});
    ASSERT_TRUE(window) << "no window could be opened";
    auto renderer = engine::GlRenderer::Create(*window);
    ASSERT_TRUE(renderer);
    uitest::DialogScene scene({screen.width, screen.height}, std::move(renderer));
    // The message box does not go through the scene's builder or director, so its widgets have
    // names of their own.
    game::DialogView::ShowDialog("Connection failed", "dialogRewardVideoNotLoadedDescription");
    scene.driver.RunFrames(3);

    const std::string name = "message-" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
    const auto path = std::filesystem::current_path() / "shots" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    scene.render->RequestScreenshot(path, 1);
    scene.driver.RunFrames(2);
    // Since the old file was removed, loading it also proves that the new screenshot was written.
    const auto shot = engine::Image::Load(path);
    ASSERT_TRUE(shot);

    engine::GameObject* box = scene.Find("Window");
    engine::GameObject* ok = scene.Find("OkButton");
    engine::GameObject* close = scene.Find("CloseButton");
    ASSERT_TRUE(box != nullptr && ok != nullptr && close != nullptr);
    const engine::UiRect boxRect = RectOf(*box);
    EXPECT_NEAR(boxRect.Center().x, screen.width / 2.0f, 2.0f);
    EXPECT_NEAR(boxRect.Center().y, screen.height / 2.0f, 2.0f);
    // 1920 x 1080 layout, width-height match 0.5: the box is 1000 units wide on every screen.
    const float scale = std::sqrt((screen.width / 1920.0f) * (screen.height / 1080.0f));
    // At 1280 x 720 the scale is 0.667 and the box about 667 pixels wide; at 2400 x 1080 it is
    // 1.118 and about 1118.
    EXPECT_NEAR(boxRect.size.x, 1000.0f * scale, 2.0f);
    const engine::UiRect okRect = RectOf(*ok);
    EXPECT_TRUE(boxRect.Contains(okRect.Center()));
    EXPECT_GT(BrightPixels(*shot, okRect, 200), 20) << "the OK label";
    engine::GameObject* description = scene.Find("Description");
    ASSERT_NE(description, nullptr);
    EXPECT_GT(description->GetComponent<engine::Text>()->Layout().lineCount, 1) << "the long text wraps";
    EXPECT_GT(BrightPixels(*shot, RectOf(*description), 200), 200);
    // Closing comes last, because the checks above need the live widgets for their rectangles.
    EXPECT_TRUE(scene.Click("CloseButton"));
    EXPECT_EQ(scene.Find("Window"), nullptr);
}

// The first screen has the reference layout's proportions; the second is wider, so width and
// height scale differently and the 0.5 match matters. The size becomes the test's suffix, such as
// 1280x720.
INSTANTIATE_TEST_SUITE_P(Screens, DialogScreenshot,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{2400, 1080}),
                         [](const auto& screenCase) {
                             return std::to_string(screenCase.param.width) + "x" +
                                    std::to_string(screenCase.param.height);
                         });

} // namespace
