// A steady interface frame (nothing on screen changes) allocates nothing: layout, drawing into the
// batch, pointer events and the engine's subsystem phases all reuse what earlier frames kept.

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "tests/engine/render/AllocationCounter.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using testing::UiTestScene;

TEST(UiFrame, SteadyFrameAllocatesNothing) {
    UiTestScene scene;
    // A match screen in small: two canvases, a list under a mask laid out by a layout group and
    // sized by a fitter, texts of two sizes over panels, a faded group, a button and a slider.
    GameObject& hud = UiFactory::MakeCanvas("Hud", 0);
    GameObject& top = UiFactory::MakeCanvas("Top", 5);
    ScrollRect& list = UiFactory::MakeScrollView(hud.GetTransform(), "Feed",
                                                 UiPlacement::At({1, 1}, {-20, -20}, {400, 300}));
    for (int i = 0; i < 12; ++i) {
        UiImage& row = UiFactory::MakePanel(list.content->GetTransform(), "Row " + std::to_string(i),
                                            UiPlacement::Center({380, 40}));
        UiFactory::MakeText(row.GetTransform(), "Text", "Player " + std::to_string(i) + " joined the match",
                            UiPlacement::Fill(), i % 2 == 0 ? 22.0f : 28.0f);
    }
    UiImage& faded = UiFactory::MakePanel(hud.GetTransform(), "Faded", UiPlacement::Center({300, 100}));
    faded.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    UiFactory::MakeText(faded.GetTransform(), "Timer", "04:59", UiPlacement::Fill(), 40.0f);
    UiFactory::MakeButton(top.GetTransform(), "Pause", "Pause",
                          UiPlacement::At({0, 1}, {20, -20}, {160, 60}));
    UiFactory::MakeSlider(top.GetTransform(), "Health", UiPlacement::At({0, 0}, {20, 20}, {300, 30}), 0, 1,
                          0.7f);

    // A pointer over the screen, as in play.
    scene.script->MoveMouseTo(ScriptedInputSource::When::AtFrame(1), {640, 360});
    scene.driver.RunFrames(5);
    ASSERT_GT(scene.ui->LastBatch().commands.size(), 1u);
    ASSERT_GT(scene.ui->Pass().NodeCount(), 30u);

    testing::StartCountingAllocations();
    scene.driver.RunFrames(3);
    EXPECT_EQ(testing::StopCountingAllocations(), 0u);
}

} // namespace
} // namespace engine
