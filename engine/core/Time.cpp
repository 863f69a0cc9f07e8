/*
 * Advances game time once a frame and fixed time once a fixed step; NextFixedStepDue() tells
 * whether fixed time still lags at least one whole step behind.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

Time& Time::Get() {
    return Engine::Current().GetTime();
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds))
        return;
    fixedDeltaTime_ = std::clamp(seconds, 0.001f, 1.0f);
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale))
        return;
    timeScale_ = std::clamp(scale, 0.0f, 100.0f);
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds))
        return;
    maximumDeltaTime_ = std::clamp(seconds, 0.001f, 10.0f);
}

void Time::BeginFrame(double unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0)
        unscaledSeconds = 0.0;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
    unscaledTime_ += unscaledSeconds;
    realtime_ += unscaledSeconds;
    // The cap comes before the scale: a 1 s stall at scale 2 gives 0.333 * 2 = 0.667 game seconds,
    // while unscaled time grows by 1.
    const double capped = std::min(unscaledSeconds, static_cast<double>(maximumDeltaTime_));
    const double scaled = capped * static_cast<double>(timeScale_);
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
}

bool Time::NextFixedStepDue() const {
    // A small tolerance so that 0.02 s steps line up with frame times that sum to the same value.
    return fixedTime_ + static_cast<double>(fixedDeltaTime_) <= time_ + 1e-9;
}

void Time::BeginFixedStep() {
    // Advances first, so that code inside the step reads the time at the step's end.
    fixedTime_ += static_cast<double>(fixedDeltaTime_);
    ++fixedStepCount_;
    inFixedStep_ = true;
}

} // namespace engine
