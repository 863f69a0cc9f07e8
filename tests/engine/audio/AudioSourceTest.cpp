// Sources on the null backend: the engine's virtual clock drives playback, so lengths, overlaps and
// mixes are checked exactly.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/WavFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using engine::AudioClip;
using engine::AudioSource;

namespace {

// The fixture gives each test a fresh engine on the null backend, three prepared sound files and a
// record of logged warnings. Time moves only when a test runs the driver, so checks made between
// two runs all see the same instant.
class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        sounds.Write("Sounds/Short", audiotest::SineWav(0.5));
        sounds.Write("Sounds/Long", audiotest::SineWav(2.0));
        // These twelve bytes carry the RIFF and WAVE marks but no format or data chunk. The file
        // is therefore found and then fails to decode, which is a different path from a missing
        // file.
        sounds.Write("Sounds/Broken", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
        sounds.Use(engine);
        // The sink keeps lines of level Warning and above. It captures this, so it must not
        // outlive the fixture.
        engine::log::SetSink([this](engine::log::Level level, std::string_view, std::string_view line) {
            if (level >= engine::log::Level::Warning)
                warnings.emplace_back(line);
        });
    }
    // Replacing the sink drops the lambda that points at this fixture. A line logged later would
    // otherwise be appended to a destroyed vector.
    void TearDown() override { engine::log::SetSink({}); }

    // Play on awake is switched off so that nothing sounds until the test calls Play. The object
    // belongs to the engine, so the returned reference stays good after the local handle goes. The
    // clip may be null when the name cannot be loaded.
    AudioSource& Source(const std::string& clip, glm::vec3 position = glm::vec3(0.0f)) {
        auto object = engine::CreateGameObject("Speaker");
        object->GetTransform().SetPosition(position);
        auto& source = object->AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(AudioClip::Load(clip));
        return source;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    std::size_t WarningsContaining(std::string_view part) const {
        std::size_t n = 0;
        for (const auto& line : warnings)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    // The order of these members matters. The driver and the subsystem are built from engine, so
    // it stands before them and is destroyed after them, and the sound folder goes last of all.
    audiotest::SoundFolder sounds;
    engine::Engine engine;
    engine::HeadlessDriver driver{engine, 0.02};
    engine::AudioSubsystem audio{engine, engine::AudioOutput::Null};
    std::vector<std::string> warnings;
};

} // namespace

// The checks at 0.4 s and 0.6 s lie 0.1 s either side of the clip's 0.5 s end, so they do not
// depend on which exact frame notices it. Once the sound ends, the source also gives up its voice
// id.
TEST_F(Sources, ClipKnowsItsLengthAndPlaysForItOnTheFrameClock) {
    AudioSource& source = Source("Sounds/Short");
    ASSERT_NE(source.Clip(), nullptr);
    EXPECT_NEAR(source.Clip()->Length(), 0.5, 1e-3);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    driver.RunSeconds(0.4);
    EXPECT_TRUE(source.IsPlaying());
    driver.RunSeconds(0.2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.ClipVoice().Valid());
}

TEST_F(Sources, LoopingPauseAndStop) {
    AudioSource& source = Source("Sounds/Short");
    source.SetLoop(true);
    source.Play();
    // This is three times the length of the clip, so a source that ignored the loop flag would
    // have fallen silent long before.
    driver.RunSeconds(1.5);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(false);
    source.Play();
    driver.RunSeconds(0.3);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    driver.RunSeconds(1.0); // paused time does not count
    source.UnPause();
    // Only 0.3 s of the 0.5 s have been heard. Had the paused second counted, the sound would be
    // over by now.
    EXPECT_TRUE(source.IsPlaying());
    // Another 0.3 s makes 0.6 s played, past the end. If UnPause had started the clip again from
    // the beginning, it would still be playing here.
    driver.RunSeconds(0.3);
    EXPECT_FALSE(source.IsPlaying());
}

// On the test's time line the long clip runs from 0 to 2 s, the first shot from 0 to 0.5 s and the
// second from 0.2 to 0.7 s. The checks fall at 0.2, 0.6 and 0.8 s, where three, two and one of
// them are sounding.
TEST_F(Sources, OneShotsOverlapTheClipAndEachOtherAndAreFreedWhenDone) {
    AudioSource& source = Source("Sounds/Long");
    const auto shot = AudioClip::Load("Sounds/Short");
    source.Play();
    source.PlayOneShot(shot);
    driver.RunSeconds(0.2);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlayingOneShotCount(), 2);
    EXPECT_EQ(audio.Backend().ActiveVoiceCount(), 3);

    driver.RunSeconds(0.4); // the first shot has ended, the second not
    EXPECT_EQ(source.PlayingOneShotCount(), 1);
    // The list itself must shrink, so that ids of finished shots do not pile up on a source that
    // lives long.
    EXPECT_EQ(source.OneShotVoices().size(), 1u);
    driver.RunSeconds(0.2);
    EXPECT_TRUE(source.OneShotVoices().empty());
    EXPECT_TRUE(source.IsPlaying());

    source.PlayOneShot(shot);
    source.Stop(); // stops the one-shots too
    EXPECT_EQ(audio.Backend().ActiveVoiceCount(), 0);
}

// No time passes between the calls, so all forty shots overlap. The count must be exact because no
// sound may be dropped, while the channel count is only a lower bound and leaves open how the pool
// grows.
TEST_F(Sources, ChannelsGrowWhenManySoundsOverlap) {
    AudioSource& source = Source("Sounds/Long");
    const auto shot = AudioClip::Load("Sounds/Short");
    for (int i = 0; i < 40; ++i)
        source.PlayOneShot(shot);
    EXPECT_EQ(source.PlayingOneShotCount(), 40);
    EXPECT_GE(audio.Backend().ChannelCount(), 40);
}

TEST_F(Sources, AnEndedVoiceNeverTouchesTheSoundThatTakesItsChannel) {
    AudioSource& first = Source("Sounds/Short");
    AudioSource& second = Source("Sounds/Long");
    first.Play();
    // The id is kept from before the sound ended, as a caller holding a stale id would have it.
    const engine::VoiceId old = first.ClipVoice();
    driver.RunSeconds(0.6);
    second.Play();
    // This is a precondition of the test: on a different channel the calls with the old id could
    // not hit the second sound, and the checks below would prove nothing. It also shows that a
    // channel number alone does not identify a voice.
    ASSERT_EQ(second.ClipVoice().channel, old.channel); // the freed channel is reused
    audio.Backend().Stop(old);
    audio.Backend().SetMix(old, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(second.IsPlaying());
    // The stale SetMix asked for zero volume, so a value still at 1 shows that it was ignored.
    EXPECT_EQ(audio.Backend().MixOf(second.ClipVoice())->volume, 1.0f);
}

TEST_F(Sources, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    auto object = engine::CreateGameObject("Radio");
    // The object is switched off before the component is added, so the source wakes only at the
    // later SetActive(true), when its clip name is already set. Play on awake is left at its
    // default, which is on.
    object->SetActive(false);
    auto& source = object->AddComponent<AudioSource>();
    source.SetClipName("Sounds/Long");
    object->SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.Backend().ActiveVoiceCount(), 0);
    source.Play(); // an inactive object plays nothing
    source.PlayOneShot(AudioClip::Load("Sounds/Short"));
    EXPECT_EQ(audio.Backend().ActiveVoiceCount(), 0);
}

// No frame is run in this test, so each setter must pass the new mix to the backend itself and not
// wait for the next update.
TEST_F(Sources, VolumeAndMuteReachThePlayingVoicesAtOnce) {
    AudioSource& source = Source("Sounds/Long");
    source.SetVolume(0.4f);
    source.Play();
    source.PlayOneShot(AudioClip::Load("Sounds/Short"), 0.5f);
    EXPECT_FLOAT_EQ(audio.Backend().MixOf(source.ClipVoice())->volume, 0.4f);
    source.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(audio.Backend().MixOf(source.ClipVoice())->volume, 0.8f);
    // A one-shot keeps its own scale and is multiplied by the source's current volume: 0.8 times
    // 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(audio.Backend().MixOf(source.OneShotVoices().front())->volume, 0.4f);
    source.SetMute(true);
    EXPECT_FLOAT_EQ(audio.Backend().MixOf(source.ClipVoice())->volume, 0.0f);
    // Muting only takes the volume to zero; the voice keeps running and keeps its place in the
    // sound.
    EXPECT_TRUE(source.IsPlaying());
    // Volumes above 1 are clamped when they are set.
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
}

TEST_F(Sources, PlacedSourcesFollowTheListenerEveryFrame) {
    auto ears = engine::CreateGameObject("Camera");
    ears->AddComponent<engine::AudioListener>();
    AudioSource& source = Source("Sounds/Long", {10.0f, 0.0f, 0.0f});
    engine::AudioSpatialSettings spatial;
    spatial.spatialBlend = 1.0f;
    spatial.minDistance = 2.0f;
    source.SetSpatial(spatial);
    source.Play();

    auto mix = *audio.Backend().MixOf(source.ClipVoice());
    // Within the logarithmic rolloff the gain is minDistance over distance, here 2 / 10.
    EXPECT_NEAR(mix.volume, 0.2f, 1e-4f);
    EXPECT_GT(mix.right, 0.99f);
    EXPECT_LT(mix.left, 0.01f);

    ears->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f}); // turned round: now on the left
    ears->GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    // Moving the listener does not change a running voice by itself; the mix is worked out again
    // during the frame. The source is now 4 m away, so the gain becomes 2 / 4.
    driver.RunFrames(1);
    mix = *audio.Backend().MixOf(source.ClipVoice());
    EXPECT_NEAR(mix.volume, 0.5f, 1e-4f);
    EXPECT_GT(mix.left, 0.99f);
    EXPECT_LT(mix.right, 0.01f);

    ears->SetActive(false); // no listener: full volume, centred
    driver.RunFrames(1);
    EXPECT_EQ(*audio.Backend().MixOf(source.ClipVoice()), (engine::VoiceMix{1.0f, 1.0f, 1.0f}));
}

TEST_F(Sources, MissingAndBrokenClipsAreWarnedOnceAndSkipped) {
    EXPECT_EQ(AudioClip::Load("Sounds/Nowhere"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/Nowhere"), nullptr);
    EXPECT_EQ(WarningsContaining("'Sounds/Nowhere' not found"), 1u);
    // The looser search would also catch a second warning with different wording, so both loads
    // together may log just one line about this name.
    EXPECT_EQ(WarningsContaining("Sounds/Nowhere"), 1u);
    EXPECT_EQ(AudioClip::Load("Sounds/Broken"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/Broken"), nullptr);
    EXPECT_EQ(WarningsContaining("'Sounds/Broken' is not a readable WAV"), 1u);
    // A name that climbs out of the resource root gives null like a missing one.
    EXPECT_EQ(AudioClip::Load("../outside"), nullptr);

    // The source gets a null clip here, so Play and PlayOneShot have to return without starting a
    // voice.
    AudioSource& source = Source("Sounds/Nowhere");
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.Backend().ActiveVoiceCount(), 0);
}

TEST_F(Sources, ClipsAreSharedAndSourcesGoQuietWhenTheSubsystemGoes) {
    // Both results are alive while they are compared, so equal pointers mean one shared clip.
    EXPECT_EQ(AudioClip::Load("Sounds/Short"), AudioClip::Load("Sounds/Short"));
    AudioSource& source = Source("Sounds/Long");
    {
        // The newest subsystem becomes the current one, so Play starts its voice on the inner
        // backend. When the scope ends that backend is gone, and the source must have let go of
        // the voice id.
        engine::AudioSubsystem inner(engine, engine::AudioOutput::Null);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
    }
    EXPECT_FALSE(source.ClipVoice().Valid());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(engine::AudioSubsystem::Current(), &audio);

    // Going out of order leaves the newest live one current.
    auto older = std::make_unique<engine::AudioSubsystem>(engine, engine::AudioOutput::Null);
    // With audio, older and newer alive, removing older takes one from the middle. The current
    // subsystem must stay newer, and fall back to audio only when newer goes.
    auto newer = std::make_unique<engine::AudioSubsystem>(engine, engine::AudioOutput::Null);
    older.reset();
    EXPECT_EQ(engine::AudioSubsystem::Current(), newer.get());
    newer.reset();
    EXPECT_EQ(engine::AudioSubsystem::Current(), &audio);
}

TEST_F(Sources, ACloneCarriesEverySettingAndPlaysOnAwake) {
    AudioSource& original = Source("Sounds/Long");
    // This is set after the original has already woken, so it is the clone's own awake that acts
    // on it.
    original.SetPlayOnAwake(true);
    original.SetLoop(true);
    original.SetVolume(0.3f);
    original.SetMute(true);
    original.SetOutputMixerGroup("Music");
    engine::AudioSpatialSettings spatial;
    spatial.spatialBlend = 0.7f;
    spatial.minDistance = 2.0f;
    spatial.maxDistance = 30.0f;
    spatial.rolloffMode = engine::AudioRolloffMode::Custom;
    spatial.dopplerLevel = 0.5f;
    spatial.customRolloffCurve = {{0.0f, 1.0f}, {1.0f, 0.2f}};
    original.SetSpatial(spatial);

    auto clone = engine::Instantiate(original.GetGameObject());
    AudioSource* copy = clone->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Loop());
    EXPECT_FLOAT_EQ(copy->Volume(), 0.3f);
    EXPECT_TRUE(copy->Mute());
    EXPECT_EQ(copy->OutputMixerGroup(), "Music");
    EXPECT_EQ(copy->Spatial(), spatial);
    ASSERT_NE(copy->Clip(), nullptr);
    EXPECT_EQ(copy->Clip()->Name(), "Sounds/Long");
    // The clone is muted as well, which does not stop it from counting as playing.
    EXPECT_TRUE(copy->IsPlaying()); // play on awake
}

TEST_F(Sources, ClipAtAPointPlaysPlacedAndRemovesItself) {
    auto ears = engine::CreateGameObject("Camera");
    ears->AddComponent<engine::AudioListener>();
    auto object = AudioSource::PlayClipAtPoint(AudioClip::Load("Sounds/Short"), {-20.0f, 0.0f, 0.0f}, 0.5f);
    ASSERT_TRUE(object);
    AudioSource* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    const auto mix = *audio.Backend().MixOf(source->ClipVoice());
    // The two factors multiply: 0.5 for the requested volume and 1 / 20 for the distance, which
    // gives 0.025.
    EXPECT_NEAR(mix.volume, 0.5f / 20.0f, 1e-4f); // logarithmic from 1 m
    EXPECT_LT(mix.right, 0.01f);
    driver.RunSeconds(0.6);
    // The object has destroyed itself after its 0.5 s sound, so the handle is empty and the source
    // pointer taken above must no longer be used.
    EXPECT_FALSE(object);
    // Without a clip no object is made, and the returned handle is empty.
    EXPECT_FALSE(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}));
}
