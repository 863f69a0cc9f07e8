#include "engine/platform/VibrationService.h"

#include "engine/platform/SdlRumbleDevice.h"

#include <algorithm>

namespace engine {

VibrationService::VibrationService(std::unique_ptr<RumbleDevice> device) : device_(std::move(device)) {}

std::unique_ptr<VibrationService> VibrationService::CreateDefault() {
    return std::make_unique<VibrationService>(std::make_unique<SdlRumbleDevice>());
}

bool VibrationService::HasVibrator() {
    return device_ != nullptr && device_->CanRumble();
}

void VibrationService::Vibrate(std::int64_t milliseconds, double /*nowSeconds*/) {
    pattern_.clear();
    if (milliseconds <= 0 || !HasVibrator())
        return;
    device_->Rumble(static_cast<std::uint32_t>(std::min(milliseconds, kMaxStepMilliseconds)));
}

void VibrationService::Vibrate(std::span<const std::int64_t> pattern, int repeat, double nowSeconds) {
    pattern_.clear();
    if (pattern.empty() || !HasVibrator())
        return;
    if (pattern[0] > 0)
        device_->Stop(); // a pattern that starts with a wait ends what was playing
    const std::size_t length = std::min(pattern.size(), kMaxPatternLength);
    pattern_.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        pattern_.push_back(std::clamp<std::int64_t>(pattern[i], 0, kMaxStepMilliseconds));
    repeat_ = repeat >= 0 && static_cast<std::size_t>(repeat) < length ? repeat : -1;
    if (repeat_ >= 0) {
        std::int64_t loop = 0;
        for (std::size_t i = static_cast<std::size_t>(repeat_); i < length; ++i)
            loop += pattern_[i];
        if (loop == 0)
            repeat_ = -1; // a loop of nothing would never let time pass
    }
    step_ = 0;
    StartStep(nowSeconds, nowSeconds);
    Update(nowSeconds);
}

void VibrationService::Cancel() {
    const bool wasPlaying = !pattern_.empty();
    pattern_.clear();
    if (device_ != nullptr && (wasPlaying || device_->CanRumble()))
        device_->Stop();
}

void VibrationService::StartStep(double startSeconds, double nowSeconds) {
    const std::int64_t ms = pattern_[step_];
    stepEnds_ = startSeconds + static_cast<double>(ms) / 1000.0;
    const bool on = step_ % 2 == 1;
    if (on && ms > 0 && stepEnds_ > nowSeconds && device_ != nullptr) // a step already over is skipped
        device_->Rumble(static_cast<std::uint32_t>((stepEnds_ - nowSeconds) * 1000.0 + 0.5));
}

void VibrationService::Update(double nowSeconds) {
    // Bounded: each pass either ends the pattern or moves past a step; a full loop takes time.
    std::size_t guard = 2 * kMaxPatternLength + 2;
    while (!pattern_.empty() && nowSeconds >= stepEnds_ && guard-- > 0) {
        // After a long stall the pattern goes on from now rather than replaying what was missed.
        const double ended = nowSeconds - stepEnds_ > 1.0 ? nowSeconds : stepEnds_;
        ++step_;
        if (step_ >= pattern_.size()) {
            if (repeat_ < 0) {
                pattern_.clear();
                return;
            }
            step_ = static_cast<std::size_t>(repeat_);
        }
        StartStep(ended, nowSeconds);
    }
}

} // namespace engine
