/*
 * Advances an Engine by fixed virtual steps and adds them up; the frame, span and condition runs
 * all go through Step, which refuses once quitting has been requested.
 */
#include "engine/core/HeadlessDriver.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

HeadlessDriver::HeadlessDriver(Engine& engine, double frameSeconds)
    : engine_(engine), frameSeconds_(1.0 / 60.0) {
    // A zero, negative or non-finite argument is ignored here, which leaves the 1/60 set above.
    SetFrameSeconds(frameSeconds);
}

void HeadlessDriver::SetFrameSeconds(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0)
        frameSeconds_ = std::min(seconds, 1.0);
}

bool HeadlessDriver::Step() {
    if (engine_.QuitRequested())
        return false;
    engine_.Frame(frameSeconds_);
    elapsed_ += frameSeconds_;
    return true;
}

void HeadlessDriver::RunFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i)
        if (!Step())
            return;
}

void HeadlessDriver::RunSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return;
    // Rounds up to whole frames: 0.04 s at 1/60 s is 2.4, so 3 frames. The small subtraction keeps
    // a quotient a hair above 60 from becoming 61.
    RunFrames(static_cast<std::int64_t>(std::ceil(seconds / frameSeconds_ - 1e-9)));
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    double spent = 0.0;
    while (true) {
        if (pred && pred())
            return true;
        // The condition is tested before the budget, so it gets a last look after the final frame.
        if (spent >= maxSeconds - 1e-12 || !Step())
            return false;
        spent += frameSeconds_;
    }
}

} // namespace engine
