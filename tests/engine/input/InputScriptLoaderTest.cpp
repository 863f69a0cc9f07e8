/*
 * Checks that a JSON list of actions becomes a playable script, and that bad documents are turned
 * down with a useful message. FromJson returns the script or null and explains a refusal through
 * the error string. The first test plays a document through FramePlayer and reads the state frame
 * by frame; the others look at the null result and the error text.
 */
#include "engine/input/InputScriptLoader.h"

#include "FramePlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::FramePlayer;
using ::testing::HasSubstr;

// The entries are not in time order: the drag of frame 2 stands after actions of frame 3 and still
// starts in frame 2.
TEST(InputScriptLoader, ADocumentPlaysLikeTheSameScriptBuiltInCode) {
    std::string error;
    auto script = InputScriptLoader::FromJson(R"([
        {"frame": 1, "hold": "W", "frames": 3},
        {"time": 0.04, "tap": "Escape"},
        {"frame": 2, "mouseTo": [100, 50]},
        {"frame": 3, "mouseBy": [5, -5]},
        {"frame": 3, "click": "Right"},
        {"frame": 2, "drag": 4, "from": [0, 0], "to": [30, 30], "frames": 3},
        {"frame": 6, "pointerDown": 1, "position": [7, 8]},
        {"frame": 6, "text": "Ник"},
        {"frame": 6, "resize": [800, 600]},
        {"frame": 7, "quit": true}
    ])",
                                              error);
    ASSERT_NE(script, nullptr) << error;
    // With 0.02 s frames, the tap at 0.04 s falls in frame 2.
    FramePlayer player(*script, 0.02);

    // Step returns one shared state by reference, so f1, f2 and the rest all show the newest frame
    // and must be read before the next Step.
    const InputState& f1 = player.Step();
    EXPECT_TRUE(f1.GetKeyDown(Key::W));
    const InputState& f2 = player.Step();
    EXPECT_TRUE(f2.GetKeyDown(Key::Escape));
    EXPECT_EQ(f2.MousePosition(), glm::vec2(100, 50));
    EXPECT_EQ(f2.Pointers().size(), 1u);
    const InputState& f3 = player.Step();
    EXPECT_EQ(f3.MouseDelta(), glm::vec2(5, -5));
    EXPECT_TRUE(f3.GetMouseButtonDown(MouseButton::Right));
    // The drag covers 30 units in 3 frames, so one frame after its down it is at (10, 10). The
    // script's finger 4 is found as pointer 0, because ids are given out from the lowest free one.
    EXPECT_EQ(f3.FindPointer(0)->position, glm::vec2(10, 10));
    const InputState& f4 = player.Step();
    // Pressed in frame 1 and held for 3 frames, so released in frame 4.
    EXPECT_TRUE(f4.GetKeyUp(Key::W));
    player.Step();
    const InputState& f6 = player.Step();
    EXPECT_EQ(f6.FindPointer(0)->phase, PointerPhase::Up);
    // Pointer 0 is still listed in the frame it lifts, so the new finger gets id 1.
    EXPECT_EQ(f6.FindPointer(1)->position, glm::vec2(7, 8));
    EXPECT_EQ(f6.Text(), "Ник");
    EXPECT_EQ(f6.WindowResized(), glm::ivec2(800, 600));
    EXPECT_TRUE(player.Step().QuitRequested());
    EXPECT_TRUE(script->Finished());
}

TEST(InputScriptLoader, RejectsMalformedScriptsWithAReason) {
    struct Case {
        const char* document;
        const char* reason;
    };
    // Action numbers in messages count from 1. The frame 18446744073709551615 is the largest
    // unsigned 64-bit value and would turn into -1 if forced into a signed one.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"[{\"frame\": 1, \"tap\": \"W\"}", "not valid JSON"},
        {"{\"frame\": 1}", "list of actions"},
        {"[3]", "action 1: an action must be an object"},
        {"[{\"frame\": 1, \"tap\": \"W\"}, {\"frame\": 1, \"jump\": true}]", "action 2: no verb"},
        {"[{\"frame\": 1, \"tap\": \"W\", \"press\": \"A\"}]", "one verb"},
        {"[{\"tap\": \"W\"}]", "exactly one of \"time\" and \"frame\""},
        {"[{\"time\": 1, \"frame\": 1, \"tap\": \"W\"}]", "exactly one of \"time\" and \"frame\""},
        {"[{\"frame\": -1, \"tap\": \"W\"}]", "\"frame\" must be between"},
        {"[{\"frame\": 1.5, \"tap\": \"W\"}]", "whole number"},
        {"[{\"frame\": \"5\", \"tap\": \"W\"}]", "whole number"},
        {"[{\"frame\": 18446744073709551615, \"tap\": \"W\"}]", "\"frame\" must be between"},
        {"[{\"time\": 1e300, \"tap\": \"W\"}]", "\"time\" must be between"},
        {"[{\"time\": 1e400, \"tap\": \"W\"}]", "not valid JSON"}, // overflows a double
        {"[{\"frame\": 1, \"tap\": \"w\"}]", "unknown key \"w\""},
        {"[{\"frame\": 1, \"tap\": 17}]", "key name"},
        {"[{\"frame\": 1, \"hold\": \"W\"}]", "\"seconds\" and \"frames\""},
        {"[{\"frame\": 1, \"hold\": \"W\", \"seconds\": -2}]", "\"seconds\" must be between"},
        {"[{\"frame\": 1, \"click\": \"Thumb\"}]", "mouse button"},
        {"[{\"frame\": 1, \"mouseBy\": [1]}]", "[x, y]"},
        {"[{\"frame\": 1, \"mouseTo\": [1, 1e30]}]", "must be between"},
        {"[{\"frame\": 1, \"pointerDown\": 0}]", "\"position\" is missing"},
        {"[{\"frame\": 1, \"pointerUp\": -3}]", "a finger must be between"},
        {"[{\"frame\": 1, \"drag\": 0, \"from\": [0, 0], \"to\": [1, 1], \"frames\": 0}]",
         "\"frames\" must be between"},
        {"[{\"frame\": 1, \"resize\": [0, 600]}]", "a width must be between"},
        {"[{\"frame\": 1, \"quit\": \"yes\"}]", "\"quit\" must be true"},
        {"[{\"frame\": 1, \"focus\": 1}]", "true or false"},
        {"[{\"frame\": 1, \"text\": 5}]", "must be a string"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(InputScriptLoader::FromJson(c.document, error), nullptr) << c.document;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.document;
    }
}

TEST(InputScriptLoader, HostileDocumentsAreRefusedWithoutHarm) {
    std::string error;
    // Nesting this deep would exhaust the stack of a parser that recurses once per bracket.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_EQ(InputScriptLoader::FromJson(deep, error), nullptr);
    EXPECT_EQ(InputScriptLoader::FromJson("[{\"frame\": 1, \"text\": " + deep + "}]", error), nullptr);
    EXPECT_EQ(InputScriptLoader::FromJson(std::string(InputScriptLoader::kMaxDocumentBytes + 1, ' '), error),
              nullptr);
    // Blanks alone are not valid JSON either, so the message is what shows that the size limit
    // refused them.
    EXPECT_THAT(error, HasSubstr("larger than"));
    // Well-formed apart from its text, which is one byte over the limit.
    const std::string longText =
        "[{\"frame\": 1, \"text\": \"" + std::string(InputScriptLoader::kMaxTextBytes + 1, 'a') + "\"}]";
    EXPECT_EQ(InputScriptLoader::FromJson(longText, error), nullptr);
    EXPECT_THAT(error, HasSubstr("longer than"));
    EXPECT_EQ(InputScriptLoader::FromFile("/nonexistent/script.json", error), nullptr);
    EXPECT_THAT(error, HasSubstr("/nonexistent/script.json"));
}

} // namespace
} // namespace engine
