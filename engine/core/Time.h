#pragma once
// Frame timing of the current Engine (Time::Get()), in the classic game-engine sense:
//   DeltaTime()          game seconds of this frame (scaled, capped by MaximumDeltaTime); inside a fixed
//                        step it is the fixed step
//   UnscaledDeltaTime()  seconds the driver reported for this frame
//   CurrentTime()        game seconds since start; inside a fixed step, the time of that step
//   UnscaledTime()       sum of unscaled frame times
//   FixedDeltaTime()     0.02 by default; FixedTime() the time of the latest fixed step
//   TimeScale()          1 by default; 0 pauses game time and fixed steps
//   FrameCount()         frames begun so far
//   RealtimeSinceStartup() seconds of the driver's clock (virtual under the headless driver)
// A frame longer than MaximumDeltaTime (1/3 s by default) counts as MaximumDeltaTime of game time,
// so a stall does not trigger a burst of fixed steps.

#include <cstdint>

namespace engine {

class Time {
public:
    static Time& Get(); // the current Engine's clock

    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double CurrentTime() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds); // clamped to [0.001, 1]
    double FixedTime() const { return fixedTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale); // clamped to [0, 100]
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);
    std::int64_t FrameCount() const { return frameCount_; }
    std::int64_t FixedStepCount() const { return fixedStepCount_; }
    double RealtimeSinceStartup() const { return realtime_; }
    bool InFixedStep() const { return inFixedStep_; }
    // Game time since the active scene was loaded.
    double TimeSinceLevelLoad() const { return time_ - levelLoadTime_; }

private:
    friend class Engine;
    friend class SceneManager;
    void BeginFrame(double unscaledSeconds);
    bool NextFixedStepDue() const;
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    float fixedDeltaTime_ = 0.02f;
    double fixedTime_ = 0.0;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t frameCount_ = 0;
    std::int64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    double levelLoadTime_ = 0.0;
};

} // namespace engine
