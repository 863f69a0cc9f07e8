// Frame cost of the interface: a 200-widget screen (60 labelled buttons, 40 sliders, 40 toggles,
// 60 labels, in grids and a scrolling list) laid out, ray cast and batched every frame.
// Headless (null renderer) and through the GL renderer (needs a display: scripts/with-display.sh).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace engine;

// `score` is a borrowed pointer to a label in the scene, so it must not be used after the engine
// that holds the scene is gone.
struct Screen {
    Text* score = nullptr;
    int widgets = 0;
};

// Fills the scene with 60 + 40 + 40 + 59 + 1 = 200 widgets, counted as they are made so that the
// reported number follows the loops. The callers set up the engine and its subsystems first.
Screen BuildScreen() {
    Screen s;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    Transform& root = canvas.GetTransform();
    // Makes a rectangle under the canvas whose GridLayoutGroup arranges its children. The returned
    // transform is the parent for the widgets, which is why they are made without a placement of
    // their own.
    const auto grid = [&](const char* name, UiPlacement place, glm::vec2 cell) -> Transform& {
        RectTransform& r = UiFactory::MakeRect(root, name, place);
        auto& g = r.GetGameObject().AddComponent<GridLayoutGroup>();
        g.cellSize = cell;
        g.spacing = {8, 8};
        return r.GetTransform();
    };
    // Six cells fit across the 900 units (6 * 140 + 5 * 8 = 880), so 60 buttons make ten rows, 672
    // high with the gaps.
    Transform& buttons = grid("Buttons", UiPlacement::At({0, 1}, {20, -20}, {900, 700}), {140, 60});
    for (int i = 0; i < 60; ++i, ++s.widgets)
        UiFactory::MakeButton(buttons, "Button " + std::to_string(i), "Item " + std::to_string(i), {});
    Transform& sliders = grid("Sliders", UiPlacement::At({1, 1}, {-20, -20}, {900, 500}), {440, 40});
    // Start values run from 0 to 39/40 = 0.975, so the handles stand at different places: slider
    // 10 starts at 0.25.
    for (int i = 0; i < 40; ++i, ++s.widgets)
        UiFactory::MakeSlider(sliders, "Slider " + std::to_string(i), {}, 0, 1,
                              static_cast<float>(i) / 40.0f);
    Transform& toggles = grid("Toggles", UiPlacement::At({0, 0}, {20, 20}, {900, 320}), {210, 40});
    // Even numbers start on and odd ones off, so both states are drawn.
    for (int i = 0; i < 40; ++i, ++s.widgets)
        UiFactory::MakeToggle(toggles, "Toggle " + std::to_string(i), "Option " + std::to_string(i), {},
                              i % 2 == 0);
    ScrollRect& list =
        UiFactory::MakeScrollView(root, "List", UiPlacement::At({1, 0}, {-20, 20}, {900, 480}));
    // The rows go under the list's content, the part that scrolls, not under the list itself. Each
    // has a colour tag to parse: row 7 reads "Player 7 70" with the 70 in yellow. There are 59
    // because the score label below is the sixtieth.
    for (int i = 0; i < 59; ++i, ++s.widgets)
        UiFactory::MakeText(list.content->GetTransform(), "Row " + std::to_string(i),
                            "Player " + std::to_string(i) + " <color=yellow>" + std::to_string(i * 10) +
                                "</color>",
                            UiPlacement::Center({0, 44}), 28);
    // The only widget handed back to the caller, so that a benchmark can change its text between
    // frames.
    s.score = &UiFactory::MakeText(root, "Score", "0", UiPlacement::At({.5f, 1}, {0, -10}, {300, 60}), 40);
    ++s.widgets;
    return s;
}

// Call it after the timed loop: the draw calls and triangles are those of the last frame rendered,
// not sums over the run.
void Report(benchmark::State& state, const RenderSubsystem& render, const Screen& screen) {
    state.counters["widgets"] = static_cast<double>(screen.widgets);
    state.counters["uiDrawCalls"] = static_cast<double>(render.LastFrameStats().uiDrawCalls);
    state.counters["uiTriangles"] = static_cast<double>(render.LastFrameStats().uiTriangles);
}

// A whole headless engine frame with the screen on it; the score label changes every frame.
void BM_Ui200WidgetsNullFrame(benchmark::State& state) {
    // The order of these declarations matters. The subsystems and the driver are built on the
    // engine, and the interface on the renderer's subsystem, so each must be created after what it
    // uses and is destroyed before it.
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>(glm::ivec2(1920, 1080)));
    UiSubsystem ui(engine, &render);
    HeadlessDriver driver(engine);
    Screen screen = BuildScreen();
    // Untimed frames, so that starting the objects and the first layout do not count.
    driver.RunFrames(2);
    int frame = 0;
    for (auto _ : state) {
        // A different text each frame ("1", "2", "3") keeps the label from being the same work
        // twice, as a score in play would.
        screen.score->text = std::to_string(++frame);
        driver.RunFrames(1);
    }
    Report(state, render, screen);
}
BENCHMARK(BM_Ui200WidgetsNullFrame)->Unit(benchmark::kMicrosecond);

// The interface pass alone: layout, pointer targets and the batch.
void BM_Ui200WidgetsLayoutAndBatch(benchmark::State& state) {
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>(glm::ivec2(1920, 1080)));
    UiSubsystem ui(engine, &render);
    HeadlessDriver driver(engine);
    Screen screen = BuildScreen();
    driver.RunFrames(2);
    // Calls the interface subsystem directly instead of the driver, which leaves the rest of the
    // engine frame out. The score stays at "0" here.
    for (auto _ : state)
        ui.RunFrame(&render.GetRenderer());
    Report(state, render, screen);
    // Taken from the last batch built, to set the time against the amount of geometry.
    state.counters["vertices"] = static_cast<double>(ui.LastBatch().vertices.size());
}
BENCHMARK(BM_Ui200WidgetsLayoutAndBatch)->Unit(benchmark::kMicrosecond);

// A GL frame: the same screen batched and drawn (CPU time is what the 1 ms budget counts).
void BM_Ui200WidgetsGlFrame(benchmark::State& state) {
    // With vsync on, a frame could wait for the display, and the figure would show the refresh
    // rate instead of the work. The window is declared first so that it outlives the renderer
    // created from it.
    auto window = Window::Create({.title = "ui bench", .width = 1920, .height = 1080, .vsync = false});
    // A missing window and a failed renderer both end as a null renderer, so the one check below
    // covers both.
    std::unique_ptr<GlRenderer> renderer = window ? GlRenderer::Create(*window) : nullptr;
    if (!renderer) {
        state.SkipWithError("no display: run under scripts/with-display.sh");
        return;
    }
    Engine engine;
    // The subsystem takes over the renderer; `renderer` is null from here on.
    RenderSubsystem render(engine, std::move(renderer));
    UiSubsystem ui(engine, &render);
    HeadlessDriver driver(engine);
    Screen screen = BuildScreen();
    driver.RunFrames(2);
    for (auto _ : state)
        driver.RunFrames(1);
    Report(state, render, screen);
}
// Runs for at least two seconds, which evens out the swings of real GL frames.
BENCHMARK(BM_Ui200WidgetsGlFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same GL frame with no interface: what the driver costs before the interface adds its share.
void BM_EmptyGlFrame(benchmark::State& state) {
    auto window = Window::Create({.title = "ui bench", .width = 1920, .height = 1080, .vsync = false});
    std::unique_ptr<GlRenderer> renderer = window ? GlRenderer::Create(*window) : nullptr;
    if (!renderer) {
        state.SkipWithError("no display: run under scripts/with-display.sh");
        return;
    }
    // Apart from the missing UiSubsystem and screen, the set-up equals that of
    // BM_Ui200WidgetsGlFrame. Keep window size, vsync and warm-up the same in both, or the
    // difference between them no longer gives the interface's share.
    Engine engine;
    RenderSubsystem render(engine, std::move(renderer));
    HeadlessDriver driver(engine);
    driver.RunFrames(2);
    for (auto _ : state)
        driver.RunFrames(1);
}
BENCHMARK(BM_EmptyGlFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
