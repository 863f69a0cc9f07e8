/*
 * Plays the part of the frame loop for the input tests: polls a source into an event list, then
 * applies those events in order to one InputState.
 */
#pragma once
// Runs input frames by hand: each Step() is one frame of the given length.

#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace engine::testing {

class FramePlayer {
public:
    explicit FramePlayer(InputSource& source, double frameSeconds = 0.02)
        : source_(source), frameSeconds_(frameSeconds) {}

    // Returns the live state, not a copy: the next Step changes what earlier references show.
    const InputState& Step() {
        ++frame_.frame;
        frame_.time += frameSeconds_;
        // Must come before the events, as it ends the previous frame's edges.
        state_.BeginFrame();
        events_.clear();
        source_.Poll(frame_, events_);
        for (const auto& e : events_)
            state_.Apply(e);
        return state_;
    }
    const InputState& StepUntilFrame(std::int64_t frame) {
        while (frame_.frame < frame)
            Step();
        return state_;
    }

    const InputState& State() const { return state_; }
    const std::vector<InputEvent>& Events() const { return events_; }
    const InputFrame& Frame() const { return frame_; }

private:
    // Not owned; must outlive the player.
    InputSource& source_;
    double frameSeconds_;
    InputFrame frame_;
    InputState state_;
    std::vector<InputEvent> events_;
};

} // namespace engine::testing
