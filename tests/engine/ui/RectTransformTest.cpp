// Where rectangles land on the screen: anchors, pivots, offsets, nesting and scale, canvas scalers,
// and a HUD-like screen at the three screen sizes the game ships for.
#include "UiTestScene.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

using testing::UiTestScene;

// The tolerance is a hundredth of a pixel, as the expected values go through float scaling. The
// text names the case, because many cases fail on these same four lines.
void ExpectRect(const UiRect& r, glm::vec2 position, glm::vec2 size, const std::string& what) {
    EXPECT_NEAR(r.position.x, position.x, 0.01f) << what;
    EXPECT_NEAR(r.position.y, position.y, 0.01f) << what;
    EXPECT_NEAR(r.size.x, size.x, 0.01f) << what;
    EXPECT_NEAR(r.size.y, size.y, 0.01f) << what;
}

TEST(RectTransform, AnchorsPivotsAndOffsetsPlaceRectanglesOnScreensOfEverySize) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        // Expected screen rectangle (top-left origin) on a W x H screen: x, y, width, height as
        // a + b * W (or H).
        glm::vec4 fixed, perScreen;
    };
    // In the second case the pivot corner lies 10 units in from the bottom-right corner, so the
    // left edge is at W - 10 - 100 and the top edge at H - 10 - 50. In the stretched cases the
    // size is added to the anchored span: -20 on a 1280-wide screen gives 1260.
    const std::vector<Case> cases = {
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 20, 100, 50}, {0, 0, 0, 0}},
        {"bottom-right corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {100, 50},
         {-110, -60, 100, 50},
         {1, 1, 0, 0}},
        {"centre, pivot in the middle",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {-100, -50, 200, 100},
         {.5f, .5f, 0, 0}},
        {"centre, pivot at the bottom-left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {200, 100},
         {0, -100, 200, 100},
         {.5f, .5f, 0, 0}},
        {"stretched with 10-unit margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {10, 10, -20, -20},
         {0, 0, 1, 1}},
        {"middle half, 50 short at each end",
         {.25f, 0},
         {.75f, 1},
         {.5f, .5f},
         {0, 0},
         {0, -100},
         {0, 50, 0, -100},
         {.25f, 0, .5f, 1}},
    };
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(2400, 1080)}) {
        UiTestScene scene(screen);
        GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
        // The frame comes before the rectangles are made, and none follows, so ScreenRect has to
        // answer from the current fields rather than from a stored layout.
        scene.driver.RunFrames(1);
        for (const Case& c : cases) {
            RectTransform& rt =
                UiTestScene::MakeRect(canvas, c.name, c.anchorMin, c.pivot, c.position, c.size);
            // MakeRect received a single anchor point. Moving the far anchor afterwards leaves
            // sizeDelta as it was, which is why a negative size can stand for margins in the
            // stretched cases.
            rt.anchorMax = c.anchorMax;
            const glm::vec4 wh{screen.x, screen.y, screen.x, screen.y};
            // For the bottom-right case at 1280 x 720 this gives x = -110 + 1280 = 1170 and y =
            // -60 + 720 = 660, with the size fixed at 100 x 50.
            const glm::vec4 expected = c.fixed + c.perScreen * wh;
            ExpectRect(rt.ScreenRect(), {expected.x, expected.y}, {expected.z, expected.w},
                       std::string(c.name) + " at " + std::to_string(screen.x) + "x" +
                           std::to_string(screen.y));
        }
    }
}

// The child's anchor and pivot are both at the top-right, so its corner must stay on the panel's
// corner whatever the panel's size or scale.
TEST(RectTransform, ChildrenFollowTheirParentsRectangleAndScale) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    scene.driver.RunFrames(1);
    RectTransform& panel = UiTestScene::MakeRect(canvas, "Panel", {0, 0}, {0, 0}, {100, 100}, {400, 200});
    RectTransform& child =
        UiTestScene::MakeRect(panel.GetGameObject(), "Child", {1, 1}, {1, 1}, {0, 0}, {50, 20});
    // Panel spans x 100..500, canvas y 100..300 (screen y 420..620); the child sits in its top-right.
    ExpectRect(child.ScreenRect(), {450, 420}, {50, 20}, "child at the parent's top-right");

    panel.GetTransform().SetLocalScale({2, 2, 1}); // about the panel's pivot, its bottom-left corner
    // The bottom-left corner stays at canvas (100, 100) and the doubled size reaches up to canvas
    // y 500, which is screen y 720 - 500 = 220.
    ExpectRect(panel.ScreenRect(), {100, 220}, {800, 400}, "scaled panel");
    ExpectRect(child.ScreenRect(), {800, 220}, {100, 40}, "child scaled with its parent");
    // The child now covers x 800 to 900 and y 220 to 260, so this point is its middle. It lies 50
    // pixels left of the pivot and 20 below it; divided by the scale of 2, that is (-25, -10) with
    // y up.
    const glm::vec2 local = child.ScreenPointToLocal({850, 240});
    EXPECT_NEAR(local.x, -25.0f, 0.01f) << "points map back into the child's unscaled space";
    EXPECT_NEAR(local.y, -10.0f, 0.01f);

    // Offsets are in the child's own units, untouched by the panel's scale. With both anchors on
    // one point the size is the max offset less the min offset: 0 - (-100) = 100.
    child.SetOffsetMin({-100, -40}); // the other corner stays where it was
    EXPECT_NEAR(child.OffsetMax().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child.sizeDelta.x, 100.0f, 1e-4f);
}

TEST(RectTransform, TurningAboutZTurnsTheRectangleItsChildrenAndWhatPointersHit) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    UiImage& arrow = UiTestScene::MakePanel(canvas, "Arrow", {0, 0}, {400, 40});
    RectTransform& rt = *arrow.GetRectTransform();
    RectTransform& tip =
        UiTestScene::MakeRect(arrow.GetGameObject(), "Tip", {1, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
    rt.GetTransform().SetLocalEulerAngles({0, 0, 90}); // counter-clockwise: the tip points up
    scene.driver.RunFrames(1);
    // The 400 x 40 bar turns about its centre at (640, 360), so it now reaches 20 pixels to either
    // side and 200 up and down: x from 620, y from 160.
    ExpectRect(rt.ScreenRect(), {620, 160}, {40, 400}, "a quarter turn swaps the bounding box");
    EXPECT_NEAR(tip.ScreenCenter().x, 640.0f, 0.01f);
    EXPECT_NEAR(tip.ScreenCenter().y, 160.0f, 0.01f) << "the child turned with its parent";
    // The point is 160 pixels above the centre. Undoing the quarter turn lays that distance along
    // the bar's own x axis, hence (160, 0).
    const glm::vec2 local = rt.ScreenPointToLocal({640, 200});
    EXPECT_NEAR(local.x, 160.0f, 0.01f) << "screen points map back into the unturned rectangle";
    EXPECT_NEAR(local.y, 0.0f, 0.01f);

    // Turned by 45 degrees, the bar runs up and to the right: points along it hit, points beside
    // it (inside its bounding box) do not.
    rt.GetTransform().SetLocalEulerAngles({0, 0, 45});
    scene.driver.RunFrames(1);
    // This point is about 141 pixels from the centre along the bar, within its half length of 200.
    EXPECT_EQ(scene.ui->Events().RaycastAt({640 + 100, 360 - 100}), &arrow.GetGameObject());
    // This one is as far away but square to the bar, whose half thickness is only 20. The bounding
    // box reaches about 156 pixels each way and contains the point, so a test against the box
    // alone would wrongly hit.
    EXPECT_EQ(scene.ui->Events().RaycastAt({640 + 100, 360 + 100}), nullptr);
    // The drawn quad is turned too.
    const UiBatch& batch = scene.ui->LastBatch();
    // Stops the test before the vertices are indexed if nothing was drawn.
    ASSERT_GE(batch.vertices.size(), 4u);
    const glm::vec2 edge = batch.vertices[1].position - batch.vertices[0].position;
    // Vertex positions have y down, so an edge that rises to the right has x and y changes of
    // equal size and opposite sign.
    EXPECT_NEAR(edge.x, -edge.y, 0.01f) << "the bottom edge runs at 45 degrees";
}

TEST(CanvasScaler, ScalesWithTheScreenBlendingWidthAndHeightInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // A match of 0 follows the width alone and 1 the height alone. At 2400 x 1080 the ratios are
    // 1.25 and 1, and halfway in log space is their geometric mean, sqrt(1.25) = 1.118. A plain
    // average would give 1.125, which the tolerance of 0.001 tells apart.
    const std::vector<Case> cases = {
        {{1920, 1080}, 0.5f, 1.0f}, {{1280, 720}, 0.5f, 2.0f / 3.0f}, {{2400, 1080}, 0.0f, 1.25f},
        {{2400, 1080}, 1.0f, 1.0f}, {{2400, 1080}, 0.5f, 1.118f},     {{3840, 1080}, 0.5f, 1.4142f},
    };
    // The scaler needs no canvas or scene here: the factor follows from its fields and the screen
    // size passed in.
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.scale, 1e-3f)
            << c.screen.x << "x" << c.screen.y << " " << c.match;
    }
    // A reference width of 0 would otherwise put a division by zero into the width ratio.
    scaler.referenceResolution = {0, 1080};
    EXPECT_EQ(scaler.ScaleFactorFor({1920, 1080}), 1.0f) << "a degenerate reference falls back to 1";
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = -3.0f;
    EXPECT_EQ(scaler.ScaleFactorFor({1920, 1080}), 1.0f) << "a negative factor is refused";
}

// The two 16:9 screens show the same layout at different scales. The 2400 x 1080 one is the harder
// test: at scale 1.118 the canvas is only about 966 units high, and Score above Joystick takes up
// 160 + 420 = 580 of them.
TEST(CanvasScaler, AHudLaidOutFor1080pFitsWithoutOverlapOnEveryShippedScreen) {
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(2400, 1080)}) {
        UiTestScene scene(screen);
        GameObject& canvas = UiTestScene::MakeCanvas("Canvas", 0, {1920, 1080}, 0.5f);
        std::vector<RectTransform*> parts = {
            &UiTestScene::MakeRect(canvas, "Score", {0, 1}, {0, 1}, {20, -20}, {420, 140}),
            &UiTestScene::MakeRect(canvas, "Pause", {1, 1}, {1, 1}, {-20, -20}, {140, 140}),
            &UiTestScene::MakeRect(canvas, "Joystick", {0, 0}, {0, 0}, {60, 60}, {360, 360}),
            &UiTestScene::MakeRect(canvas, "Fire", {1, 0}, {1, 0}, {-60, 60}, {300, 300}),
            &UiTestScene::MakeRect(canvas, "Message", {.5f, .5f}, {.5f, .5f}, {0, 0}, {800, 360}),
        };
        scene.driver.RunFrames(1);
        // The bounds are in pixels, as ScreenRect is, not in the layout's 1920 x 1080 units.
        const UiRect whole{{0, 0}, glm::vec2(screen)};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const UiRect r = parts[i]->ScreenRect();
            const std::string at = parts[i]->GetGameObject().GetName() + " at " + std::to_string(screen.x);
            EXPECT_TRUE(whole.Contains(r.Min()) && whole.Contains(r.Max())) << at << " leaves the screen";
            // Starting after i checks each pair once and never compares a part with itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(r.Overlaps(parts[j]->ScreenRect()))
                    << at << " overlaps " << parts[j]->GetGameObject().GetName();
        }
        // The scaler really scaled: the pause button is 140 units of a 1920 x 1080 layout.
        const float expected = 140.0f * canvas.GetComponent<Canvas>()->ScaleFactor();
        // Index 1 is the pause button, so the order of the list above matters. The expected widths
        // are about 93.3, 140 and 156.5 pixels on the three screens.
        EXPECT_NEAR(parts[1]->ScreenRect().size.x, expected, 0.01f);
    }
}

} // namespace
} // namespace engine
