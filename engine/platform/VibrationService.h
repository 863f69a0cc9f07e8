#pragma once
// The device's vibrator, as a phone offers it: vibrate for a time or along a pattern, cancel, and
// say whether there is a vibrator at all. On the desktop the vibrator is a gamepad's rumble (see
// SdlRumbleDevice); with no rumble-capable gamepad every operation does nothing.
//
// A pattern alternates off and on times in milliseconds, starting with off: {0, 5, 5, 5} is "start
// now, 5 on, 5 off, 5 on". repeat is the index to loop back to at the end, -1 for no loop.
// Patterns advance in Update(now), which the owner calls every frame with a steady clock. A
// pattern step shorter than a frame is therefore stretched to the frame, as on a busy phone.
// Main thread only.

#include "engine/platform/RumbleDevice.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class VibrationService {
public:
    // Longest single step and longest pattern; longer input is cut to these.
    static constexpr std::int64_t kMaxStepMilliseconds = 60'000;
    static constexpr std::size_t kMaxPatternLength = 256;

    // A null device: a service without vibrator.
    explicit VibrationService(std::unique_ptr<RumbleDevice> device);
    // The service over the first rumble-capable SDL gamepad.
    static std::unique_ptr<VibrationService> CreateDefault();

    bool HasVibrator();
    // Non-positive times do nothing.
    void Vibrate(std::int64_t milliseconds, double nowSeconds);
    // Negative steps count as 0; a repeat index outside the pattern, or looping over steps that add
    // up to nothing, plays the pattern once.
    void Vibrate(std::span<const std::int64_t> pattern, int repeat, double nowSeconds);
    void Cancel();
    void Update(double nowSeconds);

    bool PlayingPattern() const { return !pattern_.empty(); }

private:
    void StartStep(double startSeconds, double nowSeconds);

    std::unique_ptr<RumbleDevice> device_;
    std::vector<std::int64_t> pattern_;
    int repeat_ = -1;
    std::size_t step_ = 0;
    double stepEnds_ = 0.0;
};

} // namespace engine
