/*
 * Pins down how InputState turns a frame's events into answers about keys, mouse, pointers,
 * gamepad, text and window. Tests either play a ScriptedInputSource through FramePlayer or call
 * BeginFrame and Apply directly when they need exact or malformed events. BeginFrame ends what
 * lasts one frame, such as down and up edges and deltas, while held keys, positions and the quit
 * request carry over; Apply then adds events in order. References returned by Step point at one
 * shared state, so a frame is checked before the next is played.
 */
#include "engine/input/InputState.h"

#include "FramePlayer.h"
#include "engine/input/ScriptedInputSource.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

using testing::FramePlayer;
using When = ScriptedInputSource::When;
using ::testing::ElementsAre;

// What one frame answers about a key. Equality and PrintTo exist for GoogleMock, which compares
// the elements and prints them when they differ.
struct KeyFrame {
    bool held, down, up;
};
bool operator==(const KeyFrame& a, const KeyFrame& b) {
    return a.held == b.held && a.down == b.down && a.up == b.up;
}
void PrintTo(const KeyFrame& k, std::ostream* os) {
    *os << "{held " << k.held << ", down " << k.down << ", up " << k.up << "}";
}

// Copies the three flags out after each step, as the next step overwrites the state itself.
// Element i belongs to frame i + 1.
std::vector<KeyFrame> KeyOverFrames(ScriptedInputSource& script, Key key, int frames) {
    FramePlayer player(script);
    std::vector<KeyFrame> seen;
    for (int i = 0; i < frames; ++i) {
        const InputState& s = player.Step();
        seen.push_back({s.GetKey(key), s.GetKeyDown(key), s.GetKeyUp(key)});
    }
    return seen;
}

TEST(InputStateKeys, PressHoldAndReleaseOverFrames) {
    ScriptedInputSource script;
    script.PressKey(When::AtFrame(2), Key::W).ReleaseKey(When::AtFrame(4), Key::W);
    EXPECT_THAT(KeyOverFrames(script, Key::W, 5), ElementsAre(KeyFrame{false, false, false}, // 1
                                                              KeyFrame{true, true, false},   // 2 pressed
                                                              KeyFrame{true, false, false},  // 3 held
                                                              KeyFrame{false, false, true},  // 4 released
                                                              KeyFrame{false, false, false}));
}

TEST(InputStateKeys, ATapWithinOneFrameIsBothPressedAndReleased) {
    ScriptedInputSource script;
    // Press and release both arrive in frame 1. The key ends up not held, but both edges are kept,
    // so code that asks for GetKeyDown does not miss a tap shorter than a frame.
    script.TapKey(When::AtFrame(1), kSubmitKey);
    EXPECT_THAT(KeyOverFrames(script, Key::Return, 2),
                ElementsAre(KeyFrame{false, true, true}, KeyFrame{false, false, false}));
}

TEST(InputStateKeys, RepeatsAreNotNewPresses) {
    InputState state;
    state.BeginFrame();
    state.Apply(KeyEvent{Key::Backspace, true});
    // A first press also counts as a repeat, so a text field can act on GetKeyRepeat alone.
    EXPECT_TRUE(state.GetKeyRepeat(Key::Backspace));
    state.BeginFrame();
    // The third value marks a repeat: the key is already held, so no new down edge appears.
    state.Apply(KeyEvent{Key::Backspace, true, true});
    EXPECT_FALSE(state.GetKeyDown(Key::Backspace));
    EXPECT_TRUE(state.GetKeyRepeat(Key::Backspace));
    EXPECT_TRUE(state.GetKey(Key::Backspace));
    state.BeginFrame();
    EXPECT_FALSE(state.GetKeyRepeat(Key::Backspace));
    EXPECT_TRUE(state.GetKey(Key::Backspace));
}

TEST(InputStateKeys, LosingFocusReleasesEverythingHeld) {
    ScriptedInputSource script;
    script.PressKey(When::AtFrame(1), Key::W)
        .PressMouseButton(When::AtFrame(1), MouseButton::Left)
        .PointerDown(When::AtFrame(1), 0, {10, 10})
        .SetFocus(When::AtFrame(2), false);
    FramePlayer player(script);
    player.Step();
    // The script sends no releases; the loss of focus in frame 2 has to produce them.
    const InputState& s = player.Step();
    EXPECT_FALSE(s.HasFocus());
    EXPECT_FALSE(s.GetKey(Key::W));
    EXPECT_TRUE(s.GetKeyUp(Key::W));
    EXPECT_TRUE(s.GetMouseButtonUp(MouseButton::Left));
    // One pointer is the finger, the other the mouse, which is a pointer because its left button
    // is held.
    ASSERT_EQ(s.Pointers().size(), 2u);
    for (const Pointer& p : s.Pointers())
        EXPECT_EQ(p.phase, PointerPhase::Up);
    EXPECT_TRUE(player.Step().Pointers().empty());
}

TEST(InputStateGamepad, PullingOutTheLastGamepadReleasesItsButtonsAndCentresItsSticks) {
    InputState state;
    state.BeginFrame();
    // The event carries the number of pads now connected, not which one came or went.
    state.Apply(GamepadConnectionEvent{2});
    state.Apply(GamepadButtonEvent{GamepadButton::RightShoulder, true});
    state.Apply(GamepadAxisEvent{GamepadAxis::LeftY, 3.0f});        // clamped
    state.Apply(GamepadAxisEvent{GamepadAxis::LeftTrigger, -0.5f}); // triggers do not go below 0
    EXPECT_EQ(state.GetGamepadAxis(GamepadAxis::LeftY), 1.0f);
    EXPECT_EQ(state.GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f);
    state.BeginFrame();
    state.Apply(GamepadConnectionEvent{1}); // one pad left: nothing changes
    EXPECT_TRUE(state.GetGamepadButton(GamepadButton::RightShoulder));
    state.Apply(GamepadConnectionEvent{0});
    // The release shows as an ordinary up edge, so code waiting for the button to lift is not left
    // hanging.
    EXPECT_FALSE(state.GetGamepadButton(GamepadButton::RightShoulder));
    EXPECT_TRUE(state.GetGamepadButtonUp(GamepadButton::RightShoulder));
    EXPECT_EQ(state.GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
}

TEST(InputStatePointers, TwoFingersAreTrackedByTheirOwnIds) {
    ScriptedInputSource script;
    // The source's finger numbers 7 and 3 become pointer ids 0 and 1, in the order of landing.
    script
        .PointerDown(When::AtFrame(1), 7, {100, 500}) // the joystick finger
        .PointerDown(When::AtFrame(2), 3, {900, 300}) // the look finger
        .PointerMove(When::AtFrame(3), 7, {130, 480})
        .PointerMove(When::AtFrame(3), 3, {880, 310})
        .PointerMove(When::AtFrame(3), 3, {870, 320})
        .PointerUp(When::AtFrame(4), 7)
        .PointerDown(When::AtFrame(5), 9, {50, 50}); // takes the free id again
    FramePlayer player(script);

    const InputState& f1 = player.Step();
    ASSERT_EQ(f1.Pointers().size(), 1u);
    EXPECT_EQ(f1.Pointers()[0].id, 0);
    EXPECT_EQ(f1.Pointers()[0].phase, PointerPhase::Down);

    player.Step();
    const InputState& f3 = player.Step();
    const Pointer* stick = f3.FindPointer(0);
    const Pointer* look = f3.FindPointer(1);
    ASSERT_TRUE(stick && look);
    EXPECT_EQ(stick->delta, glm::vec2(30, -20));
    EXPECT_EQ(stick->startPosition, glm::vec2(100, 500));
    EXPECT_EQ(look->phase, PointerPhase::Moved);
    // From (900, 300) to (870, 320) by way of (880, 310): (-20, 10) + (-10, 10).
    EXPECT_EQ(look->delta, glm::vec2(-30, 20)); // both moves of the frame
    EXPECT_EQ(look->position, glm::vec2(870, 320));
    ASSERT_EQ(f3.PointerEvents().size(), 3u);
    EXPECT_EQ(f3.PointerEvents()[2].delta, glm::vec2(-10, 10)); // each event carries its own step

    const InputState& f4 = player.Step();
    // A lifted finger stays listed for the frame of its release, so a reader can see the Up phase.
    EXPECT_EQ(f4.FindPointer(0)->phase, PointerPhase::Up);
    EXPECT_EQ(f4.FindPointer(1)->phase, PointerPhase::Stationary);
    EXPECT_EQ(f4.FindPointer(1)->delta, glm::vec2(0));

    const InputState& f5 = player.Step();
    ASSERT_EQ(f5.Pointers().size(), 2u);
    // Id 0 became free after frame 4 and now belongs to finger 9, so its start is the new landing
    // point and not (100, 500).
    EXPECT_EQ(f5.FindPointer(0)->startPosition, glm::vec2(50, 50));
    EXPECT_EQ(f5.FindPointer(1)->position, glm::vec2(870, 320));
}

TEST(InputStatePointers, TheMouseIsAPointerWhileAButtonIsHeld) {
    ScriptedInputSource script;
    script.MoveMouseTo(When::AtFrame(1), {200, 200})
        .PressMouseButton(When::AtFrame(2), MouseButton::Left)
        .MoveMouse(When::AtFrame(3), {15, 5})
        .PressMouseButton(When::AtFrame(4), MouseButton::Right) // still the same pointer
        .ReleaseMouseButton(When::AtFrame(5), MouseButton::Left)
        .ReleaseMouseButton(When::AtFrame(6), MouseButton::Right);
    FramePlayer player(script);

    const InputState& f1 = player.Step();
    EXPECT_TRUE(f1.Pointers().empty()); // moving with no button is not a pointer
    EXPECT_EQ(f1.MousePosition(), glm::vec2(200, 200));

    const InputState& f2 = player.Step();
    ASSERT_EQ(f2.Pointers().size(), 1u);
    EXPECT_TRUE(f2.Pointers()[0].IsMouse());
    EXPECT_EQ(f2.Pointers()[0].phase, PointerPhase::Down);
    EXPECT_TRUE(f2.GetMouseButtonDown(MouseButton::Left));

    const InputState& f3 = player.Step();
    EXPECT_EQ(f3.MouseDelta(), glm::vec2(15, 5));
    EXPECT_EQ(f3.FindPointer(kMousePointerId)->delta, glm::vec2(15, 5));
    EXPECT_EQ(f3.FindPointer(kMousePointerId)->startPosition, glm::vec2(200, 200));

    // Frame 4: the second button adds no event, since the pointer went down with the first.
    EXPECT_THAT(player.Step().PointerEvents(), ::testing::IsEmpty());
    // Letting go of left leaves right held, so the pointer lives on; it lifts with the last
    // button, in frame 6.
    EXPECT_EQ(player.Step().FindPointer(kMousePointerId)->phase, PointerPhase::Stationary);
    const InputState& f6 = player.Step();
    ASSERT_EQ(f6.PointerEvents().size(), 1u);
    EXPECT_EQ(f6.PointerEvents()[0].phase, PointerPhase::Up);
    EXPECT_EQ(f6.PointerEvents()[0].position, glm::vec2(215, 205));
    EXPECT_TRUE(player.Step().Pointers().empty());
}

TEST(InputStatePointers, StrayAndExcessFingersAreIgnored) {
    InputState state;
    state.BeginFrame();
    state.Apply(TouchEvent{1, 5, PointerPhase::Moved, {1, 1}}); // never went down
    state.Apply(TouchEvent{1, 5, PointerPhase::Up, {1, 1}});
    EXPECT_TRUE(state.Pointers().empty());
    // More fingers than kMaxPointers allows; those beyond the limit are dropped.
    for (int i = 0; i < 100; ++i)
        state.Apply(TouchEvent{1, i, PointerPhase::Down, {1, 1}});
    EXPECT_EQ(state.Pointers().size(), InputState::kMaxPointers);
    state.Apply(TouchEvent{1, 0, PointerPhase::Down, {4, 4}}); // a repeated down moves the finger
    EXPECT_EQ(state.Pointers().size(), InputState::kMaxPointers);
    EXPECT_EQ(state.FindPointer(0)->position, glm::vec2(4, 4));
}

TEST(InputStateEvents, MalformedEventsChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Three kinds of bad input: enum values that are None or out of range, which could index past
    // a table sized for the real ones; NaN or infinity, which would stick in a sum once added; and
    // a negative window size.
    const std::vector<InputEvent> bad = {
        KeyEvent{Key::None, true},
        KeyEvent{static_cast<Key>(60000), true},
        MouseButtonEvent{static_cast<MouseButton>(200), true, {1, 1}},
        MouseButtonEvent{MouseButton::Left, true, {nan, 1}},
        MouseMotionEvent{{1, 1}, {inf, 0}},
        MouseWheelEvent{{0, nan}},
        TouchEvent{1, 1, PointerPhase::Down, {nan, nan}},
        WindowResizeEvent{{-5, 100}},
        GamepadButtonEvent{static_cast<GamepadButton>(99), true},
        GamepadAxisEvent{static_cast<GamepadAxis>(99), 1.0f},
        GamepadAxisEvent{GamepadAxis::LeftX, nan},
    };
    InputState state;
    state.BeginFrame();
    for (const auto& e : bad)
        state.Apply(e);
    EXPECT_FALSE(state.AnyKeyDown());
    EXPECT_FALSE(state.GetMouseButton(MouseButton::Left));
    EXPECT_EQ(state.MousePosition(), glm::vec2(0));
    EXPECT_EQ(state.MouseDelta(), glm::vec2(0));
    EXPECT_EQ(state.MouseWheel(), glm::vec2(0));
    EXPECT_TRUE(state.Pointers().empty());
    EXPECT_FALSE(state.WindowResized());
    // Queries need the range check as much as events do, since a caller can cast any number to
    // Key.
    EXPECT_FALSE(state.GetKey(static_cast<Key>(60000)));
    EXPECT_EQ(state.GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    EXPECT_FALSE(state.GetGamepadButton(static_cast<GamepadButton>(99)));
}

TEST(InputStateEvents, TypedTextKeepsOnlyPrintableUtf8) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    // Bad bytes are cut out and what surrounds them is kept: in the overlong case, c0 af and the
    // surrogate ed a0 80 vanish and ok remains. The last case is longer than one frame's text
    // limit and is cut to it.
    const std::vector<Case> cases = {
        {"Nick", "Nick"},
        {"Über ник 🎮", "Über ник 🎮"},
        {"a\x01\n\tb\x7f", "ab"},
        {"x\xff\xfey", "xy"},             // bytes that never occur in UTF-8
        {"\xc3", ""},                     // a sequence cut short
        {"\xc0\xaf\xed\xa0\x80ok", "ok"}, // overlong form, surrogate
        {std::string(5000, 'a'), std::string(InputState::kMaxTextPerFrame, 'a')},
    };
    for (const auto& c : cases) {
        // A new state for each case, so text kept from one cannot add to the next.
        InputState state;
        state.BeginFrame();
        state.Apply(TextEvent{c.typed});
        EXPECT_EQ(state.Text(), c.kept) << c.typed.substr(0, 20);
    }
}

TEST(InputStateEvents, QuitStaysRequestedAndResizeLastsOneFrame) {
    InputState state;
    state.BeginFrame();
    state.Apply(QuitEvent{});
    state.Apply(WindowResizeEvent{{1280, 720}});
    EXPECT_EQ(state.WindowResized(), glm::ivec2(1280, 720));
    state.BeginFrame();
    EXPECT_TRUE(state.QuitRequested());
    EXPECT_FALSE(state.WindowResized());
    EXPECT_EQ(state.WindowSize(), glm::ivec2(1280, 720));
    // A new frame does not drop the request; this call takes it back, so a game can decline to
    // close.
    state.ClearQuitRequest();
    EXPECT_FALSE(state.QuitRequested());
}

TEST(Keys, NamesRoundTrip) {
    // The count starts past None, whose name KeyFromName refuses below.
    for (std::size_t i = 1; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyName(Key::LeftShift), "LeftShift");
    EXPECT_EQ(KeyName(static_cast<Key>(9999)), "None");
    EXPECT_FALSE(KeyFromName("None"));
    // Lookup is case-sensitive: W is a key name, w is not.
    EXPECT_FALSE(KeyFromName("w"));
}

} // namespace
} // namespace engine
