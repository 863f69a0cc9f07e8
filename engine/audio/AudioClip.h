#pragma once
// A sound loaded by resource name ("Sounds/Weapons/RifleAttack1"): a WAV file below the resource
// roots (the build's generated/Resources first, then assets/Resources). Clips are shared and
// immutable; the samples are held in the form the backend that decoded them plays.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds, std::shared_ptr<void> samples);

    const std::string& Name() const { return name_; }
    // Seconds the clip plays for once.
    double Length() const { return length_; }
    // The backend's own form of the samples (null for the null backend).
    void* Samples() const { return samples_.get(); }

    // Through the running AudioSubsystem's cache; without one, a clip that only knows its length.
    // Null, with a warning, when the resource is missing or not a sound.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);

    // Length in seconds of a WAV held in memory, or nothing (with a warning naming `name`) when the
    // bytes are not a WAV SDL can read.
    static std::optional<double> ProbeWavLength(std::string_view name, std::span<const std::uint8_t> bytes);

private:
    std::string name_;
    double length_ = 0.0;
    std::shared_ptr<void> samples_;
};

} // namespace engine
