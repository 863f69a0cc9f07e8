// The interface drawn by the GL renderer into a real window (under Xvfb in the test run): a panel,
// a button with its label and a half-full slider, checked pixel by pixel in a screenshot.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSubsystem.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace engine {
namespace {

bool Near(glm::u8vec4 pixel, glm::vec3 colour, int tolerance = 6) {
    const glm::ivec3 want = glm::ivec3(glm::round(colour * 255.0f));
    return std::abs(pixel.r - want.r) <= tolerance && std::abs(pixel.g - want.g) <= tolerance &&
           std::abs(pixel.b - want.b) <= tolerance;
}

glm::vec3 Over(glm::vec4 top, glm::vec3 below) {
    return glm::vec3(top) * top.a + below * (1.0f - top.a);
}

TEST(UiScreenshot, PanelButtonLabelAndSliderAreDrawnOverTheScene) {
    auto window = Window::Create({.title = "ui test", .width = 960, .height = 540, .resizable = false});
    ASSERT_TRUE(window) << "no window could be opened";
    auto renderer = GlRenderer::Create(*window);
    ASSERT_TRUE(renderer);

    Engine engine;
    RenderSubsystem render(engine, std::move(renderer));
    UiSubsystem ui(engine, &render);
    HeadlessDriver driver(engine);

    GameObject& canvas = UiFactory::MakeCanvas("Canvas"); // 1920 x 1080 layout on a 960 x 540 window
    UiImage& panel = UiFactory::MakePanel(canvas.GetTransform(), "Panel", UiPlacement::Center({1200, 800}));
    Button& play = UiFactory::MakeButton(panel.GetTransform(), "Play", "PLAY",
                                         UiPlacement::Center({500, 160}, {0, 150}));
    Slider& volume =
        UiFactory::MakeSlider(panel.GetTransform(), "Volume", UiPlacement::Center({800, 80}, {0, -200}));
    volume.SetValue(0.5f);
    // A list to the right of the panel whose rows run far below its viewport: clipped by a scissor.
    ScrollRect& list = UiFactory::MakeScrollView(canvas.GetTransform(), "List",
                                                 UiPlacement::At({1, 0.5f}, {-20, 0}, {300, 300}), 10.0f);
    for (int i = 0; i < 10; ++i)
        UiFactory::MakePanel(list.content->GetTransform(), "Row", UiPlacement::Center({0, 80}),
                             {0.9f, 0.1f, 0.1f, 1});

    const auto path = std::filesystem::temp_directory_path() / "quarrion-ui-test" / "menu.png";
    std::filesystem::remove(path);
    driver.RunFrames(1);
    render.RequestScreenshot(path, 1);
    driver.RunFrames(1);
    ASSERT_TRUE(render.Screenshot() && render.Screenshot()->Succeeded());
    const auto shot = Image::Load(path);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 960);

    const glm::vec3 sky{0.55f, 0.7f, 0.9f};
    const glm::vec3 panelColour = Over(UiColors::kPanel, sky);
    EXPECT_TRUE(Near(shot->At(20, 20), sky)) << "outside the panel the scene shows";
    EXPECT_TRUE(Near(shot->At(480, 80), panelColour)) << "the panel, blended over the sky";

    // The button spans 250 x 80 pixels around (480, 195); its edge is its colour, its middle holds
    // the light label.
    const UiRect button = play.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(button.size.x, 250.0f, 0.5f);
    EXPECT_TRUE(Near(shot->At(static_cast<int>(button.position.x) + 6, static_cast<int>(button.Center().y)),
                     glm::vec3(UiColors::kButton)));
    int labelPixels = 0;
    for (int y = static_cast<int>(button.position.y); y < static_cast<int>(button.Max().y); ++y)
        for (int x = static_cast<int>(button.position.x); x < static_cast<int>(button.Max().x); ++x)
            labelPixels += Near(shot->At(x, y), glm::vec3(1.0f), 30) ? 1 : 0;
    EXPECT_GT(labelPixels, 150) << "the label's white letters";
    EXPECT_LT(labelPixels, 250 * 80 / 3);

    // The slider: fill on the left half of its track, the bare track on the right, the handle between.
    const UiRect track = volume.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    const int y = static_cast<int>(track.Center().y);
    EXPECT_TRUE(Near(shot->At(static_cast<int>(track.position.x + track.size.x * 0.2f), y),
                     glm::vec3(UiColors::kFill)));
    EXPECT_TRUE(Near(shot->At(static_cast<int>(track.position.x + track.size.x * 0.85f), y),
                     glm::vec3(UiColors::kTrack)));
    EXPECT_TRUE(Near(shot->At(static_cast<int>(track.Center().x), y), glm::vec3(UiColors::kField)));
    // Rows show inside the list's viewport and nowhere below it.
    const UiRect view = list.viewport->ScreenRect();
    const int x = static_cast<int>(view.Center().x);
    EXPECT_TRUE(Near(shot->At(x, static_cast<int>(view.position.y) + 10), {0.9f, 0.1f, 0.1f}));
    EXPECT_TRUE(Near(shot->At(x, static_cast<int>(view.Max().y) + 8), sky)) << "the rows below are clipped";
    EXPECT_GT(render.LastFrameStats().uiDrawCalls, 0u);
}

} // namespace
} // namespace engine
