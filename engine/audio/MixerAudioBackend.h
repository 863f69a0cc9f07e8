#pragma once
// SDL_mixer on SDL's audio output. Open() tries the system's audio driver (or SDL_AUDIODRIVER when
// set) and, when that fails, SDL's dummy driver, which plays in real time into nothing; null when
// neither opens. Only one mixer can be open in a process: a second Open() while one lives fails.
//
// Each voice is a mixer channel: Mix_Volume gives its volume, Mix_SetPanning its stereo gains.
// Channels are added (doubling, up to kMaxChannels) when every one is busy.
//
// Level metering (for checks and meters) sums the squares of what the mixer sends to the device,
// per side; it is taken on the audio thread and read on the main thread.

#include "engine/audio/AudioBackend.h"

#include <mutex>
#include <vector>

namespace engine {

struct OutputLevels {
    double leftSquares = 0.0; // sum of squared samples, in full scale units
    double rightSquares = 0.0;
    std::uint64_t frames = 0;
};

class MixerAudioBackend final : public AudioBackend {
public:
    enum class Driver { System, Dummy };

    // System: the system's driver, then the dummy driver. Dummy: the dummy driver only.
    static std::unique_ptr<MixerAudioBackend> Open(Driver driver);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string Name() const override { return "sdl_mixer (" + driverName_ + ")"; }
    bool IsAudible() const override { return driverName_ != "dummy" && driverName_ != "disk"; }
    bool NeedsSamples() const override { return true; }
    std::shared_ptr<const AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes) override;
    VoiceId Play(const AudioClip& clip, bool loop, const VoiceMix& mix) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsActive(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    void SetMix(VoiceId voice, const VoiceMix& mix) override;
    std::optional<VoiceMix> MixOf(VoiceId voice) const override;
    int ChannelCount() const override { return static_cast<int>(channels_.size()); }
    int ActiveVoiceCount() const override;

    int OutputFrequency() const { return frequency_; }
    int OutputChannels() const { return outputChannels_; }

    void SetLevelMetering(bool on);
    // The levels summed since the last call (or since metering began), and a fresh start.
    OutputLevels TakeOutputLevels();

private:
    MixerAudioBackend(std::string driverName, int frequency, int outputChannels);
    static bool TryOpen(const char* forcedDriver);
    static void PostMix(void* self, std::uint8_t* stream, int length);
    bool Owns(VoiceId voice) const;
    void Apply(int channel, const VoiceMix& mix);

    struct Channel {
        std::uint32_t serial = 0;
        VoiceMix mix;
    };

    std::string driverName_;
    int frequency_ = 0;
    int outputChannels_ = 0;
    std::vector<Channel> channels_;
    std::mutex levelsMutex_;
    OutputLevels levels_;
    bool metering_ = false;
};

} // namespace engine
