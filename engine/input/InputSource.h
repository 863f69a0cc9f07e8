#pragma once
// Where a frame's input events come from: the SDL event queue, or a script.

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <vector>

namespace engine {

// The frame asking for events.
struct InputFrame {
    double time = 0.0;      // seconds since start, unscaled (still running while the game is paused)
    std::int64_t frame = 0; // frames begun so far, this one included
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that arrived since the last call, oldest first.
    virtual void Poll(const InputFrame& frame, std::vector<InputEvent>& out) = 0;
    // Asks for typed text (an input field took focus) or stops it.
    virtual void SetTextInputEnabled(bool /*enabled*/) {}
    // Hides the cursor and keeps it in the window so the mouse only turns the view.
    virtual void SetCursorLocked(bool /*locked*/) {}
    // Shakes the gamepads (strengths 0 to 1) for a while; false when there is nothing to shake.
    virtual bool Rumble(float /*low*/, float /*high*/, std::uint32_t /*milliseconds*/) { return false; }
    // The device has a touch screen (the touch controls are shown until another input is used).
    virtual bool HasTouchScreen() const { return false; }
};

} // namespace engine
