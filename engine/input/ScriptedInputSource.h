#pragma once
// Input played from a script, so tests and the headless game drive the game as a player would.
//
//   ScriptedInputSource script;
//   script.HoldKey(When::AtTime(0.5), Key::W, 2.0)        // walk forward for two seconds
//         .MoveMouse(When::AtFrame(10), {40, 0})          // turn right
//         .Drag(When::AtTime(1.0), 0, {900, 400}, {960, 380}, 6) // swipe the look area over 6 frames
//         .TypeText(When::AtFrame(30), "Player");
//
// Each action happens in the first frame whose time (or frame number) has reached the action's.
// Times are unscaled seconds since start, so a script goes on while the game is paused.
// Actions due in the same frame come out in the order they were added. Durations (HoldKey, Drag)
// count from the frame the action actually happened in. Positions are window pixels; "finger"
// numbers name the script's own fingers (the state gives them pointer ids as for real touches).

#include "engine/input/InputSource.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    struct When {
        static When AtTime(double seconds) { return {false, seconds, 0}; }
        static When AtFrame(std::int64_t frame) { return {true, 0.0, frame}; }
        bool byFrame = false;
        double time = 0.0;
        std::int64_t frame = 0;
    };

    ScriptedInputSource& PressKey(When when, Key key);
    ScriptedInputSource& ReleaseKey(When when, Key key);
    // Down and up within one frame.
    ScriptedInputSource& TapKey(When when, Key key);
    ScriptedInputSource& HoldKey(When when, Key key, double seconds);
    ScriptedInputSource& HoldKeyFrames(When when, Key key, std::int64_t frames);

    ScriptedInputSource& MoveMouse(When when, glm::vec2 delta);
    ScriptedInputSource& MoveMouseTo(When when, glm::vec2 position);
    ScriptedInputSource& PressMouseButton(When when, MouseButton button);
    ScriptedInputSource& ReleaseMouseButton(When when, MouseButton button);
    ScriptedInputSource& ClickMouseButton(When when, MouseButton button); // down, then up a frame later
    ScriptedInputSource& ScrollWheel(When when, glm::vec2 scroll);

    ScriptedInputSource& PointerDown(When when, int finger, glm::vec2 position);
    ScriptedInputSource& PointerMove(When when, int finger, glm::vec2 position);
    ScriptedInputSource& PointerUp(When when, int finger); // where the finger last was
    // Down at `from`, a move each following frame for `frames` frames ending at `to`, up the frame after.
    ScriptedInputSource& Drag(When when, int finger, glm::vec2 from, glm::vec2 to, int frames);

    ScriptedInputSource& TypeText(When when, std::string text);
    ScriptedInputSource& RequestQuit(When when);
    ScriptedInputSource& ResizeWindow(When when, glm::ivec2 size);
    ScriptedInputSource& SetFocus(When when, bool focused);
    // Any event, as is.
    ScriptedInputSource& Send(When when, InputEvent event);

    void Poll(const InputFrame& frame, std::vector<InputEvent>& out) override;
    // Remembers the request, so tests can tell that a text field asked for typed text.
    void SetTextInputEnabled(bool enabled) override { textInputEnabled_ = enabled; }
    bool TextInputEnabled() const { return textInputEnabled_; }
    // Whether the scripted device reports a touch screen (none unless set).
    void SetTouchScreen(bool present) { touchScreen_ = present; }
    bool HasTouchScreen() const override { return touchScreen_; }

    // No action left to play.
    bool Finished() const { return actions_.empty(); }
    std::size_t PendingActions() const { return actions_.size(); }
    glm::vec2 MousePosition() const { return mouse_; }

    // The touch device the script's fingers belong to.
    static constexpr std::int64_t kScriptTouchDevice = 0x5C41;

private:
    enum class Op { Event, MouseBy, MouseTo, MouseButton, FingerDown, FingerMove, FingerUp };

    struct Action {
        When when;
        Op op = Op::Event;
        InputEvent event;
        glm::vec2 vector{0.0f};
        MouseButton button = MouseButton::Left;
        bool down = false;
        int finger = 0;
        // Played later, counted from the frame this action happens in: their `when` is an offset.
        std::vector<Action> followUps;
        std::uint64_t order = 0;
    };

    ScriptedInputSource& Add(Action action);
    void Play(Action& action, const InputFrame& frame, std::vector<InputEvent>& out);
    static bool Due(const When& when, const InputFrame& frame);

    std::vector<Action> actions_; // waiting
    std::uint64_t nextOrder_ = 0;
    glm::vec2 mouse_{0.0f};
    std::unordered_map<int, glm::vec2> fingers_;
    bool textInputEnabled_ = false;
    bool touchScreen_ = false;
};

} // namespace engine
