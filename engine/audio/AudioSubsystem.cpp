/*
 * Chooses an audio backend, ties it to the engine's frame and serves clips cached by name.
 * Construction registers the subsystem with the engine; after that UpdateSources refreshes the
 * enabled sources and OnFrameEnd moves the backend's clock. Live() holds the registered instances,
 * so Current falls back to an older one when the newest is destroyed.
 */
#include "engine/audio/AudioSubsystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <vector>

namespace engine {

namespace {
// Live subsystems, oldest first; the last one is current, whatever order they go in.
std::vector<AudioSubsystem*>& Live() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<AudioSubsystem*> live;
    return live;
}
} // namespace

std::unique_ptr<AudioBackend> AudioSubsystem::OpenOutput(AudioOutput output) {
    if (output != AudioOutput::Null) {
        auto mixer =
            MixerAudioBackend::Open(output == AudioOutput::Device ? MixerAudioBackend::Driver::System
                                                                  : MixerAudioBackend::Driver::Dummy);
        if (mixer)
            return mixer;
        // Open has tried the dummy driver too by now, whichever output was asked for.
        log::Warning("audio", "no audio output could be opened: playing silent");
    }
    return std::make_unique<NullAudioBackend>();
}

AudioSubsystem::AudioSubsystem(Engine& engine, AudioOutput output)
    : AudioSubsystem(engine, OpenOutput(output)) {}

// A null backend is replaced by the silent one, so Backend() always has an object to return.
AudioSubsystem::AudioSubsystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    Live().push_back(this);
    engine_.AddSubsystem(*this);
}

AudioSubsystem::~AudioSubsystem() {
    // Leaves the frame first, then makes the sources drop their voice ids while the backend,
    // destroyed after this body, still exists.
    engine_.RemoveSubsystem(*this);
    for (AudioSource* source : AudioSource::All())
        source->ForgetVoices();
    clips_.clear();
    std::erase(Live(), this);
}

AudioSubsystem* AudioSubsystem::Current() {
    return Live().empty() ? nullptr : Live().back();
}

std::shared_ptr<const AudioClip> AudioSubsystem::LoadClip(std::string_view name) {
    const std::string key(name);
    if (auto found = clips_.find(key); found != clips_.end())
        return found->second;
    // A missing file is reported by the resources, an unreadable one by the backend; both once,
    // since the miss is remembered.
    std::shared_ptr<const AudioClip> clip;
    if (auto bytes = engine_.GetResources().LoadBytes(name, {".wav", ""}))
        clip = backend_->Decode(key, *bytes);
    clips_.emplace(key, clip);
    return clip;
}

void AudioSubsystem::OnFrameEnd() {
    // Unscaled time lets voices timed by Advance end on schedule even when game time is slowed or
    // stopped.
    backend_->Advance(engine_.GetTime().UnscaledDeltaTime());
}

void AudioSubsystem::UpdateSources() {
    for (AudioSource* source : AudioSource::All())
        if (source->IsActiveAndEnabled())
            source->RefreshVoices();
}

} // namespace engine
