/*
 * Queues scripted actions and plays them back as input events. The builder methods fill in an
 * action and hand it to Add, which numbers it; Poll takes out the ones that have come due, sorts
 * them by that number and passes each to Play, which writes the events. An action may carry
 * follow-ups whose times are offsets, and Play puts these back in the queue with absolute times.
 * Mouse and finger positions are kept between actions, so a button press or a finger lift can
 * report where it happened.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {
namespace {

// Frame time is a sum of frame steps; allow for its rounding when comparing with a script's times.
constexpr double kTimeTolerance = 1e-6;

} // namespace

// An action whose exact moment fell between two polls still plays at the next one, because the
// test is "reached", not "equal". With the tolerance, a script time of 0.5 is due at a frame time
// of 0.4999999.
bool ScriptedInputSource::Due(const When& when, const InputFrame& frame) {
    return when.byFrame ? when.frame <= frame.frame : when.time <= frame.time + kTimeTolerance;
}

// Numbers are given on entry, so a follow-up that Play adds later sorts after whatever was already
// queued.
ScriptedInputSource& ScriptedInputSource::Add(Action action) {
    action.order = nextOrder_++;
    actions_.push_back(std::move(action));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Send(When when, InputEvent event) {
    Action a;
    a.when = when;
    a.event = std::move(event);
    return Add(std::move(a));
}

ScriptedInputSource& ScriptedInputSource::PressKey(When when, Key key) {
    return Send(when, KeyEvent{key, true});
}
ScriptedInputSource& ScriptedInputSource::ReleaseKey(When when, Key key) {
    return Send(when, KeyEvent{key, false});
}

// Both actions share one time, so only their order numbers keep the press ahead of the release.
ScriptedInputSource& ScriptedInputSource::TapKey(When when, Key key) {
    return PressKey(when, key).ReleaseKey(when, key);
}

ScriptedInputSource& ScriptedInputSource::HoldKey(When when, Key key, double seconds) {
    Action press;
    press.when = when;
    press.event = KeyEvent{key, true};
    Action release;
    release.when = When::AtTime(std::max(0.0, seconds));
    release.event = KeyEvent{key, false};
    press.followUps.push_back(std::move(release));
    return Add(std::move(press));
}

// Zero or fewer frames releases in the same Poll; 3 frames from frame 10 releases in frame 13.
ScriptedInputSource& ScriptedInputSource::HoldKeyFrames(When when, Key key, std::int64_t frames) {
    Action press;
    press.when = when;
    press.event = KeyEvent{key, true};
    Action release;
    release.when = When::AtFrame(std::max<std::int64_t>(0, frames));
    release.event = KeyEvent{key, false};
    press.followUps.push_back(std::move(release));
    return Add(std::move(press));
}

ScriptedInputSource& ScriptedInputSource::MoveMouse(When when, glm::vec2 delta) {
    Action a;
    a.when = when;
    a.op = Op::MouseBy;
    a.vector = delta;
    return Add(std::move(a));
}

ScriptedInputSource& ScriptedInputSource::MoveMouseTo(When when, glm::vec2 position) {
    Action a;
    a.when = when;
    a.op = Op::MouseTo;
    a.vector = position;
    return Add(std::move(a));
}

ScriptedInputSource& ScriptedInputSource::PressMouseButton(When when, MouseButton button) {
    Action a;
    a.when = when;
    a.op = Op::MouseButton;
    a.button = button;
    a.down = true;
    return Add(std::move(a));
}

ScriptedInputSource& ScriptedInputSource::ReleaseMouseButton(When when, MouseButton button) {
    Action a;
    a.when = when;
    a.op = Op::MouseButton;
    a.button = button;
    a.down = false;
    return Add(std::move(a));
}

ScriptedInputSource& ScriptedInputSource::ClickMouseButton(When when, MouseButton button) {
    Action press;
    press.when = when;
    press.op = Op::MouseButton;
    press.button = button;
    press.down = true;
    // Copied before the press gets its follow-up, so the release carries none of its own.
    Action release = press;
    release.when = When::AtFrame(1);
    release.down = false;
    press.followUps.push_back(std::move(release));
    return Add(std::move(press));
}

ScriptedInputSource& ScriptedInputSource::ScrollWheel(When when, glm::vec2 scroll) {
    return Send(when, MouseWheelEvent{scroll});
}

ScriptedInputSource& ScriptedInputSource::PointerDown(When when, int finger, glm::vec2 position) {
    Action a;
    a.when = when;
    a.op = Op::FingerDown;
    a.finger = finger;
    a.vector = position;
    return Add(std::move(a));
}

ScriptedInputSource& ScriptedInputSource::PointerMove(When when, int finger, glm::vec2 position) {
    Action a;
    a.when = when;
    a.op = Op::FingerMove;
    a.finger = finger;
    a.vector = position;
    return Add(std::move(a));
}

ScriptedInputSource& ScriptedInputSource::PointerUp(When when, int finger) {
    Action a;
    a.when = when;
    a.op = Op::FingerUp;
    a.finger = finger;
    return Add(std::move(a));
}

ScriptedInputSource& ScriptedInputSource::Drag(When when, int finger, glm::vec2 from, glm::vec2 to,
                                               int frames) {
    // At least one step, which also keeps the division below from dividing by zero.
    frames = std::max(1, frames);
    Action down;
    down.when = when;
    down.op = Op::FingerDown;
    down.finger = finger;
    down.vector = from;
    for (int i = 1; i <= frames; ++i) {
        Action move;
        move.when = When::AtFrame(i);
        move.op = Op::FingerMove;
        move.finger = finger;
        // t runs from 1/frames to 1, as the down event already covers `from`. From (900, 400) to
        // (960, 380) in 6 frames, the third move is at (930, 390).
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        move.vector = from + (to - from) * t;
        down.followUps.push_back(std::move(move));
    }
    Action up;
    up.when = When::AtFrame(frames + 1);
    up.op = Op::FingerUp;
    up.finger = finger;
    down.followUps.push_back(std::move(up));
    return Add(std::move(down));
}

ScriptedInputSource& ScriptedInputSource::TypeText(When when, std::string text) {
    return Send(when, TextEvent{std::move(text)});
}
ScriptedInputSource& ScriptedInputSource::RequestQuit(When when) {
    return Send(when, QuitEvent{});
}
ScriptedInputSource& ScriptedInputSource::ResizeWindow(When when, glm::ivec2 size) {
    return Send(when, WindowResizeEvent{size});
}
ScriptedInputSource& ScriptedInputSource::SetFocus(When when, bool focused) {
    return Send(when, FocusEvent{focused});
}

void ScriptedInputSource::Play(Action& action, const InputFrame& frame, std::vector<InputEvent>& out) {
    switch (action.op) {
    case Op::Event:
        out.push_back(action.event);
        break;
    case Op::MouseBy:
        mouse_ += action.vector;
        out.push_back(MouseMotionEvent{mouse_, action.vector});
        break;
    case Op::MouseTo:
        // The delta needs the old position, so mouse_ changes only after the event is made.
        out.push_back(MouseMotionEvent{action.vector, action.vector - mouse_});
        mouse_ = action.vector;
        break;
    case Op::MouseButton:
        out.push_back(MouseButtonEvent{action.button, action.down, mouse_});
        break;
    case Op::FingerDown:
        fingers_[action.finger] = action.vector;
        out.push_back(TouchEvent{kScriptTouchDevice, action.finger, PointerPhase::Down, action.vector});
        break;
    case Op::FingerMove:
        fingers_[action.finger] = action.vector;
        out.push_back(TouchEvent{kScriptTouchDevice, action.finger, PointerPhase::Moved, action.vector});
        break;
    case Op::FingerUp: {
        auto it = fingers_.find(action.finger);
        // A finger that was never put down, or is already lifted, reports the origin.
        const glm::vec2 at = it != fingers_.end() ? it->second : glm::vec2(0.0f);
        if (it != fingers_.end())
            fingers_.erase(it);
        out.push_back(TouchEvent{kScriptTouchDevice, action.finger, PointerPhase::Up, at});
        break;
    }
    }
    for (Action& next : action.followUps) {
        // Offsets become absolute from the frame being played, not from the time the script asked
        // for, so a late start does not shorten a hold.
        next.when = next.when.byFrame ? When::AtFrame(frame.frame + next.when.frame)
                                      : When::AtTime(frame.time + next.when.time);
        Add(std::move(next));
    }
}

void ScriptedInputSource::Poll(const InputFrame& frame, std::vector<InputEvent>& out) {
    // Follow-ups may be due at once (a zero-length hold); keep going until nothing due is left.
    for (bool played = true; played;) {
        played = false;
        std::vector<Action> due;
        // Due actions are moved out of actions_ before any is played, since Play can append to
        // actions_ and so invalidate references into it.
        auto split = std::stable_partition(actions_.begin(), actions_.end(),
                                           [&](const Action& a) { return !Due(a.when, frame); });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(actions_.end()));
        actions_.erase(split, actions_.end());
        // Order numbers are unique, so a plain sort gives one fixed result.
        std::sort(due.begin(), due.end(), [](const Action& a, const Action& b) { return a.order < b.order; });
        for (Action& action : due) {
            Play(action, frame, out);
            played = true;
        }
    }
}

} // namespace engine
