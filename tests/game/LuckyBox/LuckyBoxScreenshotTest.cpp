// What a player sees of the lucky box and the offers, drawn by the GL renderer in a window (under
// Xvfb in the test run). The pictures go to shots/ in the build folder.
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "game/Scripts/Manager/LuckyBoxManager.h"
#include "game/Scripts/Manager/OffersManager.h"
#include "game/ui/LuckyBoxUI.h"
#include "game/ui/OffersMenuUI.h"
#include "tests/game/LuckyBox/LobbyViewScene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

// The window and the scene use the same size, so a rectangle in screen units can be used directly
// as pixel coordinates in a screenshot.
constexpr glm::ivec2 kScreen{1280, 720};

std::optional<engine::Image> Shoot(LobbyViewScene& scene, const std::string& name) {
    const auto path = std::filesystem::current_path() / "shots" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    // Removing the old picture first means that one left by an earlier run cannot pass for this
    // one when the new shot fails.
    std::filesystem::remove(path);
    scene.render->RequestScreenshot(path, 1);
    scene.driver.RunFrames(2);
    return engine::Image::Load(path);
}

// The component's object must have a RectTransform, since the result is dereferenced without a
// check.
engine::UiRect RectOf(const engine::Component& component) {
    return component.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
}

// The window goes back to the caller because the renderer draws into it. Callers declare it before
// the scene, so the scene and its renderer are destroyed first. The result is null when either the
// window or the renderer cannot be created.
std::unique_ptr<LobbyViewScene> WindowScene(std::unique_ptr<engine::Window>& window) {
    window = engine::Window::Create(
        {.title = "lucky box test", .width = kScreen.x, .height = kScreen.y, .resizable = false});
    if (!window)
        return nullptr;
    auto renderer = engine::GlRenderer::Create(*window);
    return renderer ? std::make_unique<LobbyViewScene>(kScreen, std::move(renderer)) : nullptr;
}

} // namespace

TEST(LuckyBoxScreenshot, TheRolledPrizeStopsUnderTheMarkerInsideTheStrip) {
    std::unique_ptr<engine::Window> window;
    auto scene = WindowScene(window);
    ASSERT_TRUE(scene) << "no window could be opened";
    engine::CreateGameObject("LuckyBoxManager")->AddComponent<game::LuckyBoxManager>();
    ASSERT_NE(scene->Place("Prefabs/UI/LuckyBox/LuckyBox"), nullptr);
    scene->driver.RunFrames(1);
    scene->collector->Reinitialize();
    game::LuckyBoxUI* view = game::LuckyBoxUI::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Open(game::LuckyBoxManager::RollType::Common));
    // RunUntil gives up after 30 seconds of game time, so a roll that never ends fails here
    // instead of hanging.
    ASSERT_TRUE(scene->RunUntil([&] { return !view->Strip().IsRolling(); }));
    // The outcome dialog goes away so the strip shows.
    ASSERT_TRUE(scene->Click("PositiveButton"));
    const auto shot = Shoot(*scene, "lucky-box-stopped");
    ASSERT_TRUE(shot);

    const engine::UiRect marker = RectOf(*view->centerImage);
    // The entry container's parent is the clipped rectangle, so the strip's visible bounds are
    // taken from there and not from the container.
    const engine::UiRect strip = view->entryContainerTr->GetTransform()
                                     .GetParent()
                                     ->GetGameObject()
                                     .GetComponent<engine::RectTransform>()
                                     ->ScreenRect();
    engine::GameObject* end = view->EntryObject(view->Strip().EndEntry()->id);
    ASSERT_NE(end, nullptr);
    const engine::UiRect endRect = end->GetComponent<engine::RectTransform>()->ScreenRect();
    // The entry's centre may miss the marker's by one pixel at most.
    EXPECT_NEAR(endRect.Center().x, marker.Center().x, 1.0f);
    // The marker is drawn yellow over the red-tinted end entry.
    const glm::u8vec4 onMarker =
        shot->At(static_cast<int>(marker.Center().x), static_cast<int>(marker.Center().y));
    // Yellow means strong red and green with little blue. Ranges are used instead of an exact
    // colour, which leaves room for blending with the entry below.
    EXPECT_GT(onMarker.r, 200);
    EXPECT_GT(onMarker.g, 150);
    EXPECT_LT(onMarker.b, 120);
    // Nothing of the strip is drawn beyond its clipped rectangle: left of it lies the panel.
    const glm::u8vec4 insideStrip =
        shot->At(static_cast<int>(strip.position.x + 4), static_cast<int>(strip.Center().y));
    // The two samples lie at the same height, 4 pixels inside and 6 pixels outside the left edge.
    // Equal colours would mean that the strip is drawn past its clip or not at all.
    const glm::u8vec4 leftOfStrip =
        shot->At(static_cast<int>(strip.position.x - 6), static_cast<int>(strip.Center().y));
    EXPECT_NE(insideStrip, leftOfStrip);
}

TEST(LuckyBoxScreenshot, MidRollTheStripIsFullOfPrizePictures) {
    std::unique_ptr<engine::Window> window;
    auto scene = WindowScene(window);
    ASSERT_TRUE(scene) << "no window could be opened";
    engine::CreateGameObject("LuckyBoxManager")->AddComponent<game::LuckyBoxManager>();
    ASSERT_NE(scene->Place("Prefabs/UI/LuckyBox/LuckyBox"), nullptr);
    scene->driver.RunFrames(1);
    scene->collector->Reinitialize();
    game::LuckyBoxUI* view = game::LuckyBoxUI::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Open(game::LuckyBoxManager::RollType::Common));
    // The picture is taken from the halfway point on, and Shoot runs two more frames, so enough of
    // the roll must remain for the strip to be still moving afterwards.
    ASSERT_TRUE(scene->RunUntil(
        [&] { return view->Strip().CurrentDistance() >= view->Strip().TargetDistance() * 0.5f; }));
    const auto shot = Shoot(*scene, "lucky-box-rolling");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(view->Strip().IsRolling()) << "the picture is of a roll still going";

    // Across the strip, prize pictures on the dark strip: many distinct colours, not one fill.
    const engine::UiRect strip = view->entryContainerTr->GetTransform()
                                     .GetParent()
                                     ->GetGameObject()
                                     .GetComponent<engine::RectTransform>()
                                     ->ScreenRect();
    std::set<int> colours;
    // Samples every third pixel along the strip's middle line and leaves out 2 pixels at each end,
    // away from the border.
    for (float x = strip.position.x + 2; x < strip.position.x + strip.size.x - 2; x += 3) {
        const glm::u8vec4 p = shot->At(static_cast<int>(x), static_cast<int>(strip.Center().y));
        // Each channel is reduced to 8 levels and the three are packed into one number, so slight
        // shading does not count as a new colour. For example (200, 100, 40) becomes levels 6, 3
        // and 1, packed as 384 + 24 + 1 = 409.
        colours.insert((p.r / 32) << 6 | (p.g / 32) << 3 | (p.b / 32));
    }
    EXPECT_GE(colours.size(), 6u);
}

TEST(OffersScreenshot, TheOfferShowsItsPictureAndPrice) {
    std::unique_ptr<engine::Window> window;
    auto scene = WindowScene(window);
    ASSERT_TRUE(scene) << "no window could be opened";
    // The flag is static and survives the scene, so it is cleared before the manager is created
    // and again at the end of the test.
    game::OffersManager::IsCounted = false;
    engine::CreateGameObject("OffersManager")->AddComponent<game::OffersManager>();
    ASSERT_NE(scene->Place("Prefabs/UI/Offers/OffersMenu"), nullptr);
    scene->driver.RunFrames(1);
    scene->collector->Reinitialize();
    ASSERT_TRUE(scene->Click("OpenOffers"));
    scene->driver.RunFrames(2);
    const auto shot = Shoot(*scene, "offers");
    ASSERT_TRUE(shot);
    game::OffersMenuUI* view = game::OffersMenuUI::Instance();
    ASSERT_NE(view, nullptr);
    const engine::UiRect buy = RectOf(*view->buyButton);
    // The sample is taken near the right end of the button, at nine tenths of its width.
    const glm::u8vec4 button =
        shot->At(static_cast<int>(buy.position.x + buy.size.x * 0.9f), static_cast<int>(buy.Center().y));
    EXPECT_GT(button.g, button.r + 30);                  // the green buy button
    // The caption has ten characters besides its spaces, so more than 8 glyph quads means that the
    // whole text was laid out and not just a part of it.
    EXPECT_GT(view->buyText->Layout().quads.size(), 8u); // "Buy for 1350"
    // Items without a large picture show their icon, not an empty white frame.
    const engine::UiRect picture = RectOf(*view->image);
    const glm::u8vec4 middle =
        shot->At(static_cast<int>(picture.Center().x), static_cast<int>(picture.Center().y));
    // Pure white in the middle would be the frame without any picture in it.
    EXPECT_NE(middle, glm::u8vec4(255, 255, 255, 255));
    EXPECT_LT(picture.size.x, 640.0f); // fitted to the frame's height, keeping the icon square
    game::OffersManager::IsCounted = false;
}
