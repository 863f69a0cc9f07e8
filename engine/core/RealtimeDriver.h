#pragma once
// Runs an Engine on the wall clock (steady_clock) until Engine::Quit(). Frames longer than the
// clamp (0.25 s by default) count as the clamp; an optional frame-rate cap sleeps off the rest of
// each frame. Sends OnApplicationQuit to the components when the run ends.

#include <cstdint>

namespace engine {

class Engine;

class RealtimeDriver {
public:
    explicit RealtimeDriver(Engine& engine) : engine_(engine) {}

    void SetMaxFrameSeconds(double seconds);
    double MaxFrameSeconds() const { return maxFrameSeconds_; }
    // <= 0: no cap of its own; the engine's TargetFrameRate() then applies.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate_; }

    void Run();
    // Runs at most the given number of frames (0: no limit) or until quit; returns frames run.
    std::int64_t RunFor(std::int64_t maxFrames, double maxSeconds);

private:
    Engine& engine_;
    double maxFrameSeconds_ = 0.25;
    int targetFrameRate_ = 0;
};

} // namespace engine
