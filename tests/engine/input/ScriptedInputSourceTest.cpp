/*
 * Checks when a ScriptedInputSource delivers its actions, by playing scripts through FramePlayer
 * and reading the InputState. An action names a time or a frame and happens in the first frame
 * that reaches it; holds and drags place their later steps from there. Scripts are built by
 * chaining calls, and Finished is expected to be true once the final action has been delivered.
 */
#include "engine/input/ScriptedInputSource.h"

#include "FramePlayer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::FramePlayer;
using When = ScriptedInputSource::When;

// Frames in which the key was pressed, held and released.
struct KeySpan {
    // -1 stands for an edge that was never seen.
    std::int64_t pressed = -1, released = -1, heldFrames = 0;
};

// The frame of the release is not counted as held: pressed in 5 and released in 30 gives 25 held
// frames, 5 to 29. If a key is pressed more than once, the last edges win.
KeySpan Watch(FramePlayer& player, Key key, int frames) {
    KeySpan span;
    for (int i = 0; i < frames; ++i) {
        const InputState& s = player.Step();
        if (s.GetKeyDown(key))
            span.pressed = player.Frame().frame;
        if (s.GetKeyUp(key))
            span.released = player.Frame().frame;
        span.heldFrames += s.GetKey(key) ? 1 : 0;
    }
    return span;
}

TEST(ScriptedInputSource, ActionsHappenInTheFirstFrameThatReachesThem) {
    struct Case {
        const char* name;
        When at;
        double holdSeconds;
        std::int64_t holdFrames; // used when holdSeconds < 0
        KeySpan expected;
    };
    // 50 frames of 0.02 s: frame n starts at time 0.02 n.
    const Case cases[] = {
        {"time on a frame", When::AtTime(0.1), 0.5, 0, {5, 30, 25}},
        {"time between frames", When::AtTime(0.105), 0.5, 0, {6, 31, 25}},
        {"time after a long sum of steps", When::AtTime(0.8), 0.2, 0, {40, 50, 10}},
        {"frame", When::AtFrame(3), 0.1, 0, {3, 8, 5}},
        {"frame, held for frames", When::AtFrame(3), -1, 4, {3, 7, 4}},
        {"zero hold is a tap", When::AtFrame(2), 0.0, 0, {2, 2, 0}},
        {"already past", When::AtTime(-1.0), -1, 1, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        ScriptedInputSource script;
        // Negative seconds choose the hold counted in frames; 0 seconds is a real hold that ends
        // at once, in the frame of the press.
        if (c.holdSeconds >= 0)
            script.HoldKey(c.at, Key::W, c.holdSeconds);
        else
            script.HoldKeyFrames(c.at, Key::W, c.holdFrames);
        FramePlayer player(script, 0.02);
        // 50 frames just reach the latest release in the table, frame 50.
        const KeySpan seen = Watch(player, Key::W, 50);
        EXPECT_EQ(seen.pressed, c.expected.pressed) << c.name;
        EXPECT_EQ(seen.released, c.expected.released) << c.name;
        EXPECT_EQ(seen.heldFrames, c.expected.heldFrames) << c.name;
        EXPECT_TRUE(script.Finished()) << c.name;
    }
}

TEST(ScriptedInputSource, HoldsCountFromTheFrameThePressHappened) {
    // 0.1 s frames: the press at 0.15 happens in frame 2 (t = 0.2); the release 0.3 s later at t = 0.5.
    ScriptedInputSource script;
    script.HoldKey(When::AtTime(0.15), Key::Space, 0.3);
    FramePlayer player(script, 0.1);
    const KeySpan seen = Watch(player, Key::Space, 8);
    EXPECT_EQ(seen.pressed, 2);
    EXPECT_EQ(seen.released, 5);
}

TEST(ScriptedInputSource, DragMovesAFingerFrameByFrame) {
    ScriptedInputSource script;
    // (60, -30) over 3 frames is (20, -10) a frame: down in frame 2, moves in 3 to 5, up in 6.
    script.Drag(When::AtFrame(2), 0, {100, 100}, {160, 70}, 3);
    FramePlayer player(script);
    EXPECT_TRUE(player.Step().Pointers().empty());

    const InputState& down = player.Step();
    ASSERT_EQ(down.Pointers().size(), 1u);
    EXPECT_EQ(down.Pointers()[0].phase, PointerPhase::Down);
    const std::vector<glm::vec2> expected = {{120, 90}, {140, 80}, {160, 70}};
    for (const glm::vec2& at : expected) {
        const InputState& s = player.Step();
        ASSERT_EQ(s.Pointers().size(), 1u);
        EXPECT_EQ(s.Pointers()[0].phase, PointerPhase::Moved);
        EXPECT_EQ(s.Pointers()[0].position, at);
        EXPECT_EQ(s.Pointers()[0].delta, glm::vec2(20, -10));
    }
    const InputState& up = player.Step();
    ASSERT_EQ(up.Pointers().size(), 1u);
    EXPECT_EQ(up.Pointers()[0].phase, PointerPhase::Up);
    EXPECT_EQ(up.Pointers()[0].position, glm::vec2(160, 70));
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInputSource, MouseTextAndWindowActions) {
    ScriptedInputSource script;
    // Unlike a key tap, a click lasts into the next frame: down in 3, up in 4.
    script.MoveMouseTo(When::AtFrame(1), {300, 200})
        .MoveMouse(When::AtFrame(2), {-10, 4})
        .MoveMouse(When::AtFrame(2), {-10, 4})
        .ClickMouseButton(When::AtFrame(3), MouseButton::Left)
        .ScrollWheel(When::AtFrame(3), {0, -1})
        .TypeText(When::AtFrame(5), "Gun")
        .TypeText(When::AtFrame(5), "ner")
        .ResizeWindow(When::AtFrame(5), {800, 600})
        .RequestQuit(When::AtFrame(6));
    FramePlayer player(script);
    player.Step();
    const InputState& f2 = player.Step();
    EXPECT_EQ(f2.MouseDelta(), glm::vec2(-20, 8));
    // (300, 200) plus two moves of (-10, 4).
    EXPECT_EQ(f2.MousePosition(), glm::vec2(280, 208));
    const InputState& f3 = player.Step();
    EXPECT_TRUE(f3.GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(f3.MouseWheel(), glm::vec2(0, -1));
    EXPECT_TRUE(player.Step().GetMouseButtonUp(MouseButton::Left));
    const InputState& f5 = player.Step();
    // Pieces typed in one frame are joined in script order.
    EXPECT_EQ(f5.Text(), "Gunner");
    EXPECT_EQ(f5.WindowResized(), glm::ivec2(800, 600));
    EXPECT_FALSE(f5.QuitRequested());
    EXPECT_TRUE(player.Step().QuitRequested());
    EXPECT_TRUE(script.Finished());
}

} // namespace
} // namespace engine
