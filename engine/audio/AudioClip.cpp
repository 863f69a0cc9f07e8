/*
 * Holds a sound's name, length and samples, and finds clips by name. With an AudioSubsystem
 * running, Load() leaves the work to it; otherwise it reads the bytes through the engine's
 * resources and keeps only the length ProbeWavLength() measures.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <limits>

namespace engine {

AudioClip::AudioClip(std::string name, double lengthSeconds, std::shared_ptr<void> samples)
    : name_(std::move(name)), length_(lengthSeconds), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name) {
    if (AudioSubsystem* audio = AudioSubsystem::Current())
        return audio->LoadClip(name);
    if (!Engine::HasCurrent())
        return nullptr;
    auto bytes = Engine::Current().GetResources().LoadBytes(name, {".wav", ""});
    if (!bytes)
        return nullptr;
    const auto length = ProbeWavLength(name, *bytes);
    if (!length)
        return nullptr;
    return std::make_shared<const AudioClip>(std::string(name), *length, nullptr);
}

std::optional<double> AudioClip::ProbeWavLength(std::string_view name, std::span<const std::uint8_t> bytes) {
    // SDL takes the size as an int, so anything larger would overflow the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        log::Warning("audio", "sound '{}' is empty or too large", name);
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        log::Warning("audio", "sound '{}' cannot be read: {}", name, SDL_GetError());
        return std::nullopt;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream itself, on failure too, so no path here has to.
    if (SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length) == nullptr) {
        log::Warning("audio", "sound '{}' is not a readable WAV: {}", name, SDL_GetError());
        return std::nullopt;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = spec.channels * static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8);
    if (spec.freq <= 0 || frameBytes <= 0) {
        log::Warning("audio", "sound '{}' has no usable format", name);
        return std::nullopt;
    }
    // Bytes to frames to seconds: 176,400 bytes of 16-bit stereo at 4 bytes a frame are 44,100
    // frames, one second at 44,100 Hz. The integer division drops an incomplete last frame.
    return static_cast<double>(length / static_cast<Uint32>(frameBytes)) / spec.freq;
}

} // namespace engine
