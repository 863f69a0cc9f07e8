#pragma once
// Runs an Engine on a virtual clock, as fast as the CPU allows: tests, bot matches, benchmarks,
// dedicated hosting. Every frame advances the clock by FrameSeconds() (1/60 s by default).
// All runs stop early when Engine::Quit() is asked for.

#include <cstdint>
#include <functional>

namespace engine {

class Engine;

class HeadlessDriver {
public:
    explicit HeadlessDriver(Engine& engine, double frameSeconds = 1.0 / 60.0);

    void SetFrameSeconds(double seconds); // clamped to (0, 1]
    double FrameSeconds() const { return frameSeconds_; }
    double ElapsedSeconds() const { return elapsed_; }

    void RunFrames(std::int64_t frames);
    void RunSeconds(double seconds); // whole frames covering the span
    // Runs until pred() holds (checked before each frame) or maxSeconds of virtual time pass.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);

private:
    bool Step();
    Engine& engine_;
    double frameSeconds_;
    double elapsed_ = 0.0;
};

} // namespace engine
