/*
 * Plays clips through SDL_mixer, with one mixer channel for each voice and, beside it, a serial
 * and the mix last applied. Open starts SDL audio and the device, and the destructor shuts them
 * down in reverse. Decode makes a chunk from file bytes, Play puts it on a free channel and
 * returns an id, and calls that take an id check it with Owns before touching the channel. PostMix
 * runs on the audio thread and shares the level totals with the main thread under levelsMutex_.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AlsaMessages.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr int kFrequency = 44100;
// At 44100 Hz this is about 23 ms of sound per buffer.
constexpr int kBufferFrames = 1024;
bool g_mixerOpen = false;

// SDL_mixer's scale ends at MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64.
int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A gain of 1 becomes 255; with 255 on both sides SDL_mixer drops the panning effect altogether.
Uint8 ToPanning(float gain) {
    return static_cast<Uint8>(std::lround(std::clamp(gain, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// On true, SDL audio and the device are both open; on false neither is, so the caller can try
// another driver straight away.
bool MixerAudioBackend::TryOpen(const char* forcedDriver) {
    RouteAlsaMessagesToLog(); // alsa-lib's own lines, written when SDL tries it, go to the debug log
    // Override priority is needed to win over an SDL_AUDIODRIVER environment variable.
    if (forcedDriver != nullptr)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    bool opened = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info("audio", "no audio driver{}{}: {}", forcedDriver ? " " : "",
                  forcedDriver ? forcedDriver : "", SDL_GetError());
    } else if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        log::Info("audio", "audio device did not open: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        opened = true;
    }
    // The hint belongs to the whole process, so it is reset to keep a later attempt from
    // inheriting the forced driver.
    if (forcedDriver != nullptr)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(Driver driver) {
    if (g_mixerOpen) {
        log::Warning("audio", "the mixer is already open in this process");
        return nullptr;
    }
    bool opened = driver == Driver::System && TryOpen(nullptr);
    if (!opened) {
        if (driver == Driver::System)
            log::Info("audio", "falling back to the dummy audio driver");
        opened = TryOpen("dummy");
    }
    if (!opened)
        return nullptr;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run at another rate or channel count than requested. The real values are kept
    // because Decode and PostMix compute with them.
    Mix_QuerySpec(&frequency, &format, &channels);
    const char* name = SDL_GetCurrentAudioDriver();
    g_mixerOpen = true;
    auto backend = std::unique_ptr<MixerAudioBackend>(
        new MixerAudioBackend(name != nullptr ? name : "unknown", frequency, channels));
    log::Info("audio", "audio open: {} at {} Hz, {} channels", backend->Name(), frequency, channels);
    return backend;
}

MixerAudioBackend::MixerAudioBackend(std::string driverName, int frequency, int outputChannels)
    : driverName_(std::move(driverName)), frequency_(frequency), outputChannels_(outputChannels),
      channels_(static_cast<std::size_t>(kInitialChannels)) {
    Mix_AllocateChannels(kInitialChannels);
}

// The post-mix hook goes first, so the audio thread cannot call into this object while it is being
// torn down.
MixerAudioBackend::~MixerAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerOpen = false;
}

std::shared_ptr<const AudioClip> MixerAudioBackend::Decode(std::string name,
                                                           std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        log::Warning("audio", "sound '{}' is empty or too large", name);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_mixer, which closes it even on failure. The samples are
    // converted to the output format, so the chunk's size can be measured in output frames.
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk == nullptr) {
        log::Warning("audio", "sound '{}' is not a sound the mixer reads: {}", name, Mix_GetError());
        return nullptr;
    }
    // Two bytes per 16-bit sample. In stereo a frame takes 4 bytes, so a chunk of 176400 bytes is
    // 44100 frames, or one second at 44100 Hz.
    const int frameBytes = outputChannels_ * 2;
    const double length =
        frequency_ > 0 && frameBytes > 0
            ? static_cast<double>(chunk->alen / static_cast<Uint32>(frameBytes)) / frequency_
            : 0.0;
    std::shared_ptr<void> samples(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return std::make_shared<const AudioClip>(std::move(name), length, std::move(samples));
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, bool loop, const VoiceMix& mix) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.Samples());
    // Clips decoded by NullAudioBackend carry no samples and end here with an invalid id.
    if (chunk == nullptr) {
        log::Warning("audio", "'{}' was not loaded for the mixer", clip.Name());
        return {};
    }
    int channel = 0;
    const int count = static_cast<int>(channels_.size());
    // Mix_Playing also reports paused channels, so a paused voice keeps its place.
    while (channel < count && Mix_Playing(channel) != 0)
        ++channel;
    if (channel == count) {
        if (count >= kMaxChannels) {
            log::Warning("audio", "all {} channels busy: '{}' not played", kMaxChannels, clip.Name());
            return {};
        }
        // After growing, `channel` still equals the old count, which is the index of the first
        // new, idle channel.
        const int grown = std::min(count * 2, kMaxChannels);
        Mix_AllocateChannels(grown);
        channels_.resize(static_cast<std::size_t>(grown));
    }
    Channel& state = channels_[static_cast<std::size_t>(channel)];
    // Set before the sound starts, so its first samples are not heard with the previous voice's
    // volume and panning.
    Apply(channel, mix);
    state.mix = mix;
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::Warning("audio", "'{}' did not start: {}", clip.Name(), Mix_GetError());
        return {};
    }
    // From here on, ids given out earlier for this channel no longer match. A failed start returns
    // above and leaves the serial alone.
    ++state.serial;
    return {channel, state.serial};
}

// The range test rejects a default id (channel -1), the serial test one whose channel was reused,
// and Mix_Playing one whose sound has ended. Paused voices still pass.
bool MixerAudioBackend::Owns(VoiceId voice) const {
    return voice.channel >= 0 && voice.channel < static_cast<int>(channels_.size()) &&
           channels_[static_cast<std::size_t>(voice.channel)].serial == voice.serial &&
           Mix_Playing(voice.channel) != 0;
}

void MixerAudioBackend::Apply(int channel, const VoiceMix& mix) {
    Mix_Volume(channel, ToMixerVolume(mix.volume));
    Mix_SetPanning(channel, ToPanning(mix.left), ToPanning(mix.right));
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (Owns(voice))
        Mix_HaltChannel(voice.channel);
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (!Owns(voice))
        return;
    if (paused)
        Mix_Pause(voice.channel);
    else
        Mix_Resume(voice.channel);
}

bool MixerAudioBackend::IsActive(VoiceId voice) const {
    return Owns(voice);
}

bool MixerAudioBackend::IsPaused(VoiceId voice) const {
    return Owns(voice) && Mix_Paused(voice.channel) != 0;
}

void MixerAudioBackend::SetMix(VoiceId voice, const VoiceMix& mix) {
    if (!Owns(voice))
        return;
    Channel& state = channels_[static_cast<std::size_t>(voice.channel)];
    // Sources may send the same mix frame after frame; comparing first spares the mixer calls.
    if (state.mix == mix)
        return;
    Apply(voice.channel, mix);
    state.mix = mix;
}

std::optional<VoiceMix> MixerAudioBackend::MixOf(VoiceId voice) const {
    if (!Owns(voice))
        return std::nullopt;
    return channels_[static_cast<std::size_t>(voice.channel)].mix;
}

int MixerAudioBackend::ActiveVoiceCount() const {
    return Mix_Playing(-1);
}

void MixerAudioBackend::SetLevelMetering(bool on) {
    {
        std::lock_guard lock(levelsMutex_);
        levels_ = {};
        metering_ = on;
    }
    // Called after levelsMutex_ is released: Mix_SetPostMix takes the audio lock, and PostMix
    // takes levelsMutex_ while that lock is held, so holding both here could deadlock.
    Mix_SetPostMix(on ? &MixerAudioBackend::PostMix : nullptr, on ? this : nullptr);
}

OutputLevels MixerAudioBackend::TakeOutputLevels() {
    std::lock_guard lock(levelsMutex_);
    OutputLevels taken = levels_;
    levels_ = {};
    return taken;
}

void MixerAudioBackend::PostMix(void* self, std::uint8_t* stream, int length) {
    auto& backend = *static_cast<MixerAudioBackend*>(self);
    const int channels = backend.outputChannels_;
    if (channels <= 0 || length <= 0)
        return;
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    // Length is in bytes: 4096 bytes of stereo make 1024 frames.
    const int frames = length / (2 * channels);
    double left = 0.0;
    double right = 0.0;
    for (int frame = 0; frame < frames; ++frame) {
        const double l = samples[frame * channels] / 32768.0;
        // Mono output counts its one sample for both sides; with more than two channels only the
        // first two are measured.
        const double r = channels > 1 ? samples[frame * channels + 1] / 32768.0 : l;
        left += l * l;
        right += r * r;
    }
    // Locked only after the summing, to keep the audio thread's hold short. The flag check drops a
    // buffer that was in progress when metering was switched off.
    std::lock_guard lock(backend.levelsMutex_);
    if (!backend.metering_)
        return;
    backend.levels_.leftSquares += left;
    backend.levels_.rightSquares += right;
    backend.levels_.frames += static_cast<std::uint64_t>(frames);
}

} // namespace engine
