/*
 * Plays clips for a game object through the running audio backend. Play() owns one main voice,
 * while PlayOneShot() adds voices that overlap it and are kept in a list with their volume scales.
 * The setters and RefreshVoices() both go through ApplyMix(), which works out each voice's mix
 * from volume, mute and the listener's pose. Voices are only ids into the backend, so ended ones
 * must be dropped by RefreshVoices(), and without a backend the source stays silent.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/SpatialMix.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

QUARRION_REGISTER_COMPONENT(AudioSource)

namespace {
// Plain pointers to the existing sources, enabled or not: the constructor adds and the destructor
// removes.
std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}

// Holds a handle, not a reference, because the object may be destroyed during the wait; Get() then
// gives null and nothing is left to do.
Routine RemoveAfter(Handle<GameObject> object, double seconds) {
    co_await WaitForSeconds(seconds);
    if (GameObject* o = object.Get())
        Destroy(*o);
}

AudioBackend* RunningBackend() {
    AudioSubsystem* audio = AudioSubsystem::Current();
    return audio != nullptr ? &audio->Backend() : nullptr;
}

// A clip loaded while no audio ran knows only its length; the mixer needs its samples.
std::shared_ptr<const AudioClip> Playable(std::shared_ptr<const AudioClip> clip,
                                          const AudioBackend& backend) {
    // Loads the clip again by name, now that a backend can decode it. The result can be null, so
    // callers check it afterwards.
    if (clip && clip->Samples() == nullptr && backend.NeedsSamples())
        if (AudioSubsystem* audio = AudioSubsystem::Current())
            return audio->LoadClip(clip->Name());
    return clip;
}
} // namespace

AudioSource::AudioSource() {
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Registry(), this);
}

const std::vector<AudioSource*>& AudioSource::All() {
    return Registry();
}

void AudioSource::DeclareFields(FieldVisitor& visitor) {
    visitor.Field("clip", clipName_);
    visitor.Field("playOnAwake", playOnAwake_);
    visitor.Field("loop", loop_);
    visitor.Field("mute", mute_);
    visitor.Field("volume", volume_);
    visitor.Field("spatialBlend", spatial_.spatialBlend);
    visitor.Field("minDistance", spatial_.minDistance);
    visitor.Field("maxDistance", spatial_.maxDistance);
    visitor.Field("rolloffMode", spatial_.rolloffMode);
    visitor.Field("dopplerLevel", spatial_.dopplerLevel);
    visitor.Field("customRolloffCurve", spatial_.customRolloffCurve);
    visitor.Field("outputAudioMixerGroup", outputMixerGroup_);
    // The visitor may have written new values into the fields, so the volume is brought back into
    // 0 to 1 and a cached clip whose name no longer matches is dropped. Clip() then loads the new
    // one when it is needed.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    if (clip_ && clip_->Name() != clipName_.name)
        clip_.reset();
}

std::shared_ptr<const AudioClip> AudioSource::Clip() {
    // Loaded on first use. A failed load leaves the pointer null, so the next call tries again.
    if (!clip_ && !clipName_.name.empty())
        clip_ = AudioClip::Load(clipName_.name);
    return clip_;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // The name must be read before the move empties `clip`.
    clipName_.name = clip ? clip->Name() : std::string();
    clip_ = std::move(clip);
}

void AudioSource::SetClipName(std::string name) {
    clipName_.name = std::move(name);
    clip_.reset();
}

// The source's volume times the sound's own scale: 0.5 with a scale of 0.5 gives 0.25. As the
// scale is held to 0 to 1, it can only make a sound quieter. A source with no spatial blend, or a
// scene with no listener, gets a centred mix without distance.
VoiceMix AudioSource::MixFor(float scale) const {
    const float volume = mute_ ? 0.0f : volume_ * std::clamp(scale, 0.0f, 1.0f);
    if (spatial_.spatialBlend > 0.0f)
        if (const auto pose = AudioListener::CurrentPose())
            return SpatialMix::Compute(spatial_, volume, *pose, GetTransform().Position());
    return SpatialMix::Panned(volume, 0.0f);
}

void AudioSource::Play() {
    AudioBackend* backend = RunningBackend();
    if (backend == nullptr) {
        log::Debug("audio", "no audio running: '{}' not played", clipName_.name);
        return;
    }
    // Playing again restarts: the old voice is stopped first, even when the source turns out to be
    // disabled or without a clip. One-shots play on.
    if (voice_.Valid())
        backend->Stop(voice_);
    voice_ = {};
    if (!IsActiveAndEnabled()) {
        log::Debug("audio", "{}: a disabled source does not play", GetGameObject().GetName());
        return;
    }
    // The playable clip is stored back, so later calls need not load the samples again.
    clip_ = Playable(Clip(), *backend);
    const auto clip = clip_;
    if (!clip) {
        log::Debug("audio", "{}: no clip to play", GetGameObject().GetName());
        return;
    }
    // When the backend finds no channel, the voice is invalid and the source counts as not
    // playing.
    voice_ = backend->Play(*clip, loop_, MixFor(1.0f));
}

Handle<GameObject> AudioSource::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip,
                                                const glm::vec3& position, float volume) {
    if (!clip || !Engine::HasCurrent())
        return {};
    auto object = CreateGameObject("One shot audio");
    object->GetTransform().SetPosition(position);
    auto& source = object->AddComponent<AudioSource>();
    // Play() is called below once everything is set; a later OnEnable() must not start the sound
    // again.
    source.SetPlayOnAwake(false);
    AudioSpatialSettings spatial;
    spatial.spatialBlend = 1.0f;
    source.SetSpatial(spatial);
    source.SetVolume(volume);
    // Read before the clip is moved into the source, since the removal below still needs it.
    const double length = clip->Length();
    source.SetClip(std::move(clip));
    source.Play();
    // The object goes away after the clip's length. The caller may destroy it sooner through the
    // returned handle.
    StartRoutine(RemoveAfter(object, length));
    return object;
}

void AudioSource::Stop() {
    if (AudioBackend* backend = RunningBackend()) {
        if (voice_.Valid())
            backend->Stop(voice_);
        for (const OneShot& shot : oneShots_)
            backend->Stop(shot.voice);
    }
    // Forgotten even with no backend running, so no old ids are left for a later one.
    voice_ = {};
    oneShots_.clear();
}

// The voices are kept, one-shots included, so UnPause() can carry on from the same place.
void AudioSource::Pause() {
    if (AudioBackend* backend = RunningBackend()) {
        backend->SetPaused(voice_, true);
        for (const OneShot& shot : oneShots_)
            backend->SetPaused(shot.voice, true);
    }
}

void AudioSource::UnPause() {
    if (AudioBackend* backend = RunningBackend()) {
        backend->SetPaused(voice_, false);
        for (const OneShot& shot : oneShots_)
            backend->SetPaused(shot.voice, false);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    AudioBackend* backend = RunningBackend();
    if (!clip || backend == nullptr || !IsActiveAndEnabled())
        return;
    clip = Playable(std::move(clip), *backend);
    if (!clip)
        return;
    const VoiceId voice = backend->Play(*clip, false, MixFor(volumeScale));
    // The scale is stored beside the voice so that ApplyMix() can work out the mix again when the
    // volume or a position changes.
    if (voice.Valid())
        oneShots_.push_back({voice, volumeScale});
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = RunningBackend();
    // Looks at the main voice only: a paused source, or one with just one-shots sounding, is not
    // playing.
    return backend != nullptr && backend->IsActive(voice_) && !backend->IsPaused(voice_);
}

int AudioSource::PlayingOneShotCount() const {
    const AudioBackend* backend = RunningBackend();
    if (backend == nullptr)
        return 0;
    // Asks the backend about each shot, as the list may still hold ended ones. Paused shots count,
    // because they are still active.
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& shot) {
        return backend->IsActive(shot.voice);
    }));
}

std::vector<VoiceId> AudioSource::OneShotVoices() const {
    std::vector<VoiceId> voices;
    for (const OneShot& shot : oneShots_)
        voices.push_back(shot.voice);
    return voices;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMix();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyMix();
}

void AudioSource::SetSpatial(const AudioSpatialSettings& settings) {
    spatial_ = settings;
    ApplyMix();
}

// Sends a fresh mix to the voices already sounding, so a change is heard at once and not only from
// the next Play().
void AudioSource::ApplyMix() {
    AudioBackend* backend = RunningBackend();
    if (backend == nullptr)
        return;
    if (voice_.Valid())
        backend->SetMix(voice_, MixFor(1.0f));
    for (const OneShot& shot : oneShots_)
        backend->SetMix(shot.voice, MixFor(shot.scale));
}

void AudioSource::RefreshVoices() {
    AudioBackend* backend = RunningBackend();
    if (backend == nullptr)
        return;
    // Ended voices are dropped before the mix is applied, and the one-shot list would otherwise
    // grow with each shot. Applying the mix even when nothing was set lets the sound follow a
    // moving source or listener.
    if (voice_.Valid() && !backend->IsActive(voice_))
        voice_ = {};
    std::erase_if(oneShots_, [&](const OneShot& shot) { return !backend->IsActive(shot.voice); });
    ApplyMix();
}

// Unlike Stop(), this tells the backend nothing: it only clears the ids, for when they no longer
// mean anything.
void AudioSource::ForgetVoices() {
    voice_ = {};
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    if (playOnAwake_)
        Play();
}

void AudioSource::OnDisable() {
    // Stops one-shots as well, so a disabled source falls silent at once.
    Stop();
}

} // namespace engine
