/*
 * Runs InputSubsystem inside a real Engine, with scripts in place of a user. The tests hand over a
 * source, attach the subsystem and step frames, then read the outcome through the static Input
 * functions, the engine or InputSubsystem::Current. Those static functions serve whichever
 * subsystem is current, so the order in which subsystems are attached and destroyed matters.
 */
#include "engine/input/InputSubsystem.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using When = ScriptedInputSource::When;

// Notes, in its Update, the frames in which Space went down.
class SpaceWatcher : public Component {
public:
    // Sees the press in the same frame only if input is polled before components update; otherwise
    // the entries would come a frame late.
    void Update() override {
        if (Input::GetKeyDown(Key::Space))
            pressedInFrames.push_back(Time::Get().FrameCount());
    }
    std::vector<std::int64_t> pressedInFrames;
};

TEST(InputSubsystem, ScriptsSeeTheFramesInputDuringTheirUpdate) {
    Engine engine;
    auto script = std::make_unique<ScriptedInputSource>();
    script->TapKey(When::AtFrame(3), Key::Space).HoldKey(When::AtTime(0.1), Key::Space, 0.05);
    InputSubsystem input(std::move(script));
    input.Attach(engine);
    auto object = CreateGameObject("watcher");
    auto& watcher = object->AddComponent<SpaceWatcher>();

    for (int i = 0; i < 10; ++i)
        engine.Frame(0.02);
    // Frame 3 by number; the hold by time (frame 5 reaches 0.1 s).
    EXPECT_EQ(watcher.pressedInFrames, (std::vector<std::int64_t>{3, 5}));
}

TEST(InputSubsystem, ScriptTimeRunsOnWhileTheGameIsPaused) {
    Engine engine;
    // Scaled time stands still at 0, so the tap at 0.1 s comes only if scripts run on unscaled
    // time.
    engine.GetTime().SetTimeScale(0.0f); // a pause menu is open
    auto script = std::make_unique<ScriptedInputSource>();
    script->TapKey(When::AtTime(0.1), kBackKey);
    InputSubsystem input(std::move(script));
    input.Attach(engine);
    bool pressed = false;
    for (int i = 0; i < 10 && !pressed; ++i) {
        engine.Frame(0.02);
        pressed = Input::GetKeyDown(kBackKey);
    }
    EXPECT_TRUE(pressed);
}

TEST(InputSubsystem, AQuitRequestStopsTheEngine) {
    Engine engine;
    auto script = std::make_unique<ScriptedInputSource>();
    script->RequestQuit(When::AtFrame(2));
    InputSubsystem input(std::move(script));
    input.Attach(engine);
    engine.Frame(0.02);
    EXPECT_FALSE(engine.QuitRequested());
    engine.Frame(0.02);
    EXPECT_TRUE(engine.QuitRequested());
    // The request reaches the engine and stays readable in the input state.
    EXPECT_TRUE(Input::State().QuitRequested());
}

TEST(InputSubsystem, TheNewestLiveSubsystemIsCurrentAndADestroyedOneIsForgotten) {
    Engine engine;
    EXPECT_EQ(InputSubsystem::Current(), nullptr);
    EXPECT_FALSE(Input::GetKey(Key::W)); // no input at all reads as idle
    auto outerScript = std::make_unique<ScriptedInputSource>();
    outerScript->PressKey(When::AtFrame(1), Key::W);
    InputSubsystem outer(std::move(outerScript));
    outer.Attach(engine);
    {
        // A null source is accepted: this subsystem is here just to become current and then go
        // away.
        InputSubsystem inner(nullptr);
        inner.Attach(engine);
        EXPECT_EQ(InputSubsystem::Current(), &inner);
    }
    EXPECT_EQ(InputSubsystem::Current(), &outer);
    // A callback left in the engine by inner would be called here, after its destruction.
    engine.Frame(0.02); // the inner one detached itself: nothing dangles
    EXPECT_TRUE(Input::GetKey(Key::W));
}

} // namespace
} // namespace engine
