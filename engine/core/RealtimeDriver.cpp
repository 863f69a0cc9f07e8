/*
 * Calls the engine's Frame in a loop on a steady clock until quit is requested or a frame or time
 * limit is reached. Limits are tested between frames, so the last frame can run past the time
 * limit.
 */
#include "engine/core/RealtimeDriver.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

void RealtimeDriver::SetMaxFrameSeconds(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0)
        maxFrameSeconds_ = std::min(seconds, 10.0);
}

void RealtimeDriver::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = std::max(0, framesPerSecond);
}

void RealtimeDriver::Run() {
    RunFor(0, 0.0);
}

std::int64_t RealtimeDriver::RunFor(std::int64_t maxFrames, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    std::int64_t frames = 0;
    while (!engine_.QuitRequested()) {
        if (maxFrames > 0 && frames >= maxFrames)
            break;
        if (maxSeconds > 0.0 && std::chrono::duration<double>(Clock::now() - start).count() >= maxSeconds)
            break;
        const Clock::time_point now = Clock::now();
        // Measured from one frame start to the next, sleep included. With the 0.25 clamp, a stall
        // of 2 s advances the engine by 0.25 s.
        const double dt = std::min(std::chrono::duration<double>(now - last).count(), maxFrameSeconds_);
        last = now;
        engine_.Frame(dt);
        ++frames;
        const int cap = targetFrameRate_ > 0 ? targetFrameRate_ : engine_.TargetFrameRate();
        if (cap > 0) {
            const auto budget = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / std::min(cap, 1000)));
            // Counted from this frame's start: at a cap of 50, a frame that took 5 ms sleeps 15
            // ms, and an overrun is not made up later.
            const Clock::time_point next = now + budget;
            if (Clock::now() < next)
                std::this_thread::sleep_until(next);
        }
    }
    if (engine_.QuitRequested())
        engine_.NotifyApplicationQuit();
    return frames;
}

} // namespace engine
