#pragma once
// What plays the sounds: SDL_mixer on a sound card or on SDL's dummy driver (MixerAudioBackend),
// or nothing at all while keeping time (NullAudioBackend). AudioSubsystem owns one; sources talk
// to it through VoiceIds. Main thread only.

#include "engine/audio/AudioVoice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    // Channels are added as sounds overlap, up to this many.
    static constexpr int kMaxChannels = 256;
    static constexpr int kInitialChannels = 16;

    virtual ~AudioBackend();

    // "sdl_mixer (pulseaudio)", "sdl_mixer (dummy)", "null".
    virtual std::string Name() const = 0;
    // False when nothing can be heard (the dummy driver, the null backend).
    virtual bool IsAudible() const = 0;

    // Clips must carry samples decoded by this backend (clips loaded while no audio ran do not).
    virtual bool NeedsSamples() const = 0;

    // A clip from the bytes of a sound file (WAV); null, with a warning naming it, when they are
    // not a sound this backend can play.
    virtual std::shared_ptr<const AudioClip> Decode(std::string name,
                                                    std::span<const std::uint8_t> bytes) = 0;

    // Starts the clip on a free channel (adding channels when all are busy); an invalid VoiceId
    // when no channel is left or the clip cannot play here.
    virtual VoiceId Play(const AudioClip& clip, bool loop, const VoiceMix& mix) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Still playing or paused (not ended, not stopped, its channel not taken by another sound).
    virtual bool IsActive(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    virtual void SetMix(VoiceId voice, const VoiceMix& mix) = 0;
    // The mix last applied to an active voice.
    virtual std::optional<VoiceMix> MixOf(VoiceId voice) const = 0;

    virtual int ChannelCount() const = 0;
    virtual int ActiveVoiceCount() const = 0;

    // Called once a frame with the frame's unscaled time; the null backend's clock.
    virtual void Advance(double /*seconds*/) {}
};

} // namespace engine
