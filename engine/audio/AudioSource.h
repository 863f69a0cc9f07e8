#pragma once
// A sound emitter on a scene object.
//
//   auto& source = object.AddComponent<engine::AudioSource>();
//   source.SetClip(engine::AudioClip::Load("Sounds/UI/ButtonClick"));
//   source.Play();                           // restarts its clip, cutting the one it played before
//   source.PlayOneShot(hit, 0.8f);           // another voice: overlaps, never cuts the current one
//
// playOnAwake starts the clip whenever the source becomes enabled; disabling stops it, and a
// disabled source (or one on an inactive object) does not play. Volume and
// mute apply at once to the clip and the one-shots still playing. A source with spatialBlend > 0 is
// attenuated and panned from the current AudioListener (updated once a frame by the
// AudioSubsystem); `loop` takes effect at the next Play. Without a running AudioSubsystem nothing
// plays and IsPlaying() stays false.

#include "engine/audio/AudioSpatialSettings.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class AudioClip;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::string_view TypeName() const override { return "AudioSource"; }
    void DeclareFields(FieldVisitor& visitor) override;

    // The clip (loaded by its resource name on first use when set through a template).
    std::shared_ptr<const AudioClip> Clip();
    void SetClip(std::shared_ptr<const AudioClip> clip);
    void SetClipName(std::string name);

    void Play();
    void Stop(); // the clip and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // A new scene object "One shot audio" at `position`, fully placed in the world, playing the
    // clip once at `volume`; it removes itself after the clip's length (game time). Empty when
    // there is no clip or no engine.
    static Handle<GameObject> PlayClipAtPoint(std::shared_ptr<const AudioClip> clip,
                                              const glm::vec3& position, float volume = 1.0f);

    // The clip plays (not paused, not ended); one-shots are not counted.
    bool IsPlaying() const;
    int PlayingOneShotCount() const;

    float Volume() const { return volume_; }
    void SetVolume(float volume); // clamped to 0..1
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    const AudioSpatialSettings& Spatial() const { return spatial_; }
    void SetSpatial(const AudioSpatialSettings& settings);
    // Which mixer group the source belongs to (carried for templates; every source mixes alike).
    const std::string& OutputMixerGroup() const { return outputMixerGroup_; }
    void SetOutputMixerGroup(std::string group) { outputMixerGroup_ = std::move(group); }

    // The voice of the clip, for inspection; invalid when not playing.
    VoiceId ClipVoice() const { return voice_; }
    std::vector<VoiceId> OneShotVoices() const;

    // Called by the AudioSubsystem once a frame: forgets ended voices and re-mixes the others.
    void RefreshVoices();
    // Called by the AudioSubsystem when it goes away: its voices mean nothing any more.
    void ForgetVoices();
    static const std::vector<AudioSource*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale = 1.0f;
    };
    VoiceMix MixFor(float scale) const;
    void ApplyMix();

    ResourceRef clipName_;
    std::shared_ptr<const AudioClip> clip_;
    bool playOnAwake_ = true;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    AudioSpatialSettings spatial_;
    std::string outputMixerGroup_;

    VoiceId voice_;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
