// Which kind of input the player uses: each frame's input read as a table, the default of a
// device with and without a touch screen, and the answer read once a frame from the running input.
#include "game/characters/InputMode.h"

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::InputKind;
using game::InputMode;

// InputMode keeps its state in statics, so the fixture clears it on both sides of a test: before,
// against leftovers from other suites, and after, so nothing set here leaks into them.
class InputModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputMode::Reset();
        // nullopt withdraws the statement about a touch screen, leaving the question open, which
        // differs from saying there is none.
        InputMode::SetTouchScreen(std::nullopt);
    }
    void TearDown() override {
        InputMode::Reset();
        InputMode::SetTouchScreen(std::nullopt);
    }
};

TEST_F(InputModeTest, EachFrameTellsTheKindOfInputItHolds) {
    // One frame of input and the kind it should reveal; nullopt stands for a frame that tells
    // nothing.
    struct Case {
        std::string name;
        std::vector<engine::InputEvent> events;
        std::optional<InputKind> kind;
    };
    const engine::TouchEvent finger{1, 7, engine::PointerPhase::Down, {900.0f, 300.0f}};
    // The rows come in pairs around the thresholds: a mouse move of 6 counts and one of 1 does
    // not, a stick at -0.8 counts and one at 0.1 does not. In the last row the key comes first in
    // the list, yet the finger wins.
    const std::vector<Case> cases = {
        {"nothing", {}, std::nullopt},
        {"a finger", {finger}, InputKind::Touch},
        {"a key", {engine::KeyEvent{engine::Key::W, true}}, InputKind::MouseKeyboard},
        {"a mouse button",
         {engine::MouseButtonEvent{engine::MouseButton::Left, true, {10, 10}}},
         InputKind::MouseKeyboard},
        {"the wheel", {engine::MouseWheelEvent{{0.0f, 1.0f}}}, InputKind::MouseKeyboard},
        {"the mouse moved", {engine::MouseMotionEvent{{50, 50}, {6.0f, 0.0f}}}, InputKind::MouseKeyboard},
        {"the mouse barely moved", {engine::MouseMotionEvent{{50, 50}, {1.0f, 0.0f}}}, std::nullopt},
        {"a pad button",
         {engine::GamepadButtonEvent{engine::GamepadButton::South, true}},
         InputKind::Gamepad},
        {"a stick pushed", {engine::GamepadAxisEvent{engine::GamepadAxis::LeftY, -0.8f}}, InputKind::Gamepad},
        {"a stick resting a little off",
         {engine::GamepadAxisEvent{engine::GamepadAxis::RightX, 0.1f}},
         std::nullopt},
        {"a finger with a key", {engine::KeyEvent{engine::Key::T, true}, finger}, InputKind::Touch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state per row, so no held key or finger carries over into the next case.
        engine::InputState state;
        state.BeginFrame();
        for (const auto& event : c.events)
            state.Apply(event);
        // The starting kind is chosen to differ from the expected one: mouse in general, gamepad
        // for the rows that expect the mouse. An Observe that changed nothing would otherwise pass
        // those rows.
        InputMode::Set(InputKind::MouseKeyboard);
        if (c.kind == InputKind::MouseKeyboard)
            InputMode::Set(InputKind::Gamepad);
        const InputKind before = InputMode::Last();
        EXPECT_EQ(InputMode::Observe(state), c.kind);
        EXPECT_EQ(InputMode::Last(), c.kind.value_or(before)) << "nothing seen keeps the last kind";
    }
}

TEST_F(InputModeTest, TheTouchControlsShowOnATouchScreenUntilAnotherInputIsUsed) {
    InputMode::SetTouchScreen(false);
    EXPECT_FALSE(InputMode::TouchControlsShown()) << "a desktop starts with the mouse";
    InputMode::SetTouchScreen(true);
    EXPECT_TRUE(InputMode::TouchControlsShown()) << "a phone starts with touch";

    engine::InputState pad;
    pad.BeginFrame();
    pad.Apply(engine::GamepadButtonEvent{engine::GamepadButton::Start, true});
    InputMode::Observe(pad);
    EXPECT_FALSE(InputMode::TouchControlsShown());
    // A separate state keeps the pad button out of this frame, so the finger is its sole input.
    engine::InputState touch;
    touch.BeginFrame();
    touch.Apply(engine::TouchEvent{1, 0, engine::PointerPhase::Down, {100, 100}});
    InputMode::Observe(touch);
    EXPECT_TRUE(InputMode::TouchControlsShown());
    // Reset drops the touch just observed; without it the remembered kind would outweigh the
    // device's default set next.
    InputMode::Reset();
    InputMode::SetTouchScreen(false);
    EXPECT_FALSE(InputMode::TouchControlsShown()) << "forgotten: the device's default again";
}

TEST_F(InputModeTest, TheRunningInputIsReadOnceAFrameAndTheScriptedDeviceNamesItsScreen) {
    engine::Engine engine;
    engine::HeadlessDriver driver(engine, 1.0 / 60.0);
    auto source = std::make_unique<engine::ScriptedInputSource>();
    // The reference is taken before the pointer is moved away. The subsystem then owns the source,
    // and the reference stays valid as long as the subsystem lives, because moving a unique_ptr
    // does not move the object.
    engine::ScriptedInputSource& script = *source;
    script.SetTouchScreen(true);
    engine::InputSubsystem input(std::move(source));
    input.Attach(engine);
    engine.Scenes().RegisterScene("Empty", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);

    driver.RunFrames(1);
    EXPECT_EQ(InputMode::Last(), InputKind::Touch) << "the device has a touch screen";
    using When = engine::ScriptedInputSource::When;
    // Keys typed into a field (the chat) on a phone's screen keyboard keep the touch controls.
    input.SetTextInputEnabled(true);
    // Scheduled for the coming frame, as the frame count is still that of the last one run.
    script.TapKey(When::AtFrame(engine.GetTime().FrameCount() + 1), engine::Key::H);
    driver.RunFrames(1);
    EXPECT_TRUE(InputMode::TouchControlsShown());
    input.SetTextInputEnabled(false);
    // The same kind of tap as before; the difference is that text input is now off, so the key
    // counts as a change of device.
    script.TapKey(When::AtFrame(engine.GetTime().FrameCount() + 1), engine::Key::Space);
    driver.RunFrames(1);
    EXPECT_FALSE(InputMode::TouchControlsShown()) << "a key hides the touch controls";
    // Set by hand within the frame: the frame's input is not read again over it.
    InputMode::Set(InputKind::Touch);
    EXPECT_TRUE(InputMode::TouchControlsShown());
    script.PointerDown(When::AtFrame(engine.GetTime().FrameCount() + 1), 0, {640, 360});
    // Moves away from touch first, so the controls being shown after the next frame can be put
    // down to the finger.
    InputMode::Set(InputKind::Gamepad);
    driver.RunFrames(1);
    EXPECT_TRUE(InputMode::TouchControlsShown()) << "a finger brings them back";
    // The finger is never lifted in the script, so these frames hold a finger that stays down
    // without a new press.
    driver.RunFrames(3);
    EXPECT_TRUE(InputMode::TouchControlsShown()) << "a finger held still changes nothing";
}

} // namespace
