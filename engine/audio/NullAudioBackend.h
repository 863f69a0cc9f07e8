#pragma once
// Plays nothing and keeps time: a voice stays active for its clip's length of the time given to
// Advance (looping ones until stopped), paused voices do not age, and mixes are remembered. Used
// when no audio device opens at all, and by tests.

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    NullAudioBackend();

    std::string Name() const override { return "null"; }
    bool IsAudible() const override { return false; }
    bool NeedsSamples() const override { return false; }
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
    void Advance(double seconds) override;

private:
    struct Channel {
        std::uint32_t serial = 0;
        bool active = false;
        bool paused = false;
        bool loop = false;
        double remaining = 0.0;
        VoiceMix mix;
    };
    Channel* Find(VoiceId voice);
    const Channel* Find(VoiceId voice) const;

    std::vector<Channel> channels_;
};

} // namespace engine
