// SDL_mixer on SDL's dummy driver: no sound card needed, the mixer runs in real time, and the
// level meter shows what would reach the speakers.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/WavFixture.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using engine::AudioClip;
using engine::AudioSource;
using engine::MixerAudioBackend;

namespace {

// There is no subsystem among the members: each test starts its own, because the kind of output
// and the moment it starts are part of what is tested. Being a local of the test, it is destroyed
// before the engine it was built from.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        sounds.Write("Tone", audiotest::SineWav(1.0));
        sounds.Write("Blip", audiotest::SineWav(0.1));
        sounds.Use(engine);
    }

    AudioSource& Source(glm::vec3 position) {
        auto object = engine::CreateGameObject("Speaker");
        object->GetTransform().SetPosition(position);
        auto& source = object->AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(AudioClip::Load("Tone"));
        return source;
    }

    // Waits (real time) until the meter has seen `frames` frames.
    static engine::OutputLevels Listen(MixerAudioBackend& mixer, std::uint64_t frames) {
        // Each TakeOutputLevels call hands over what was gathered since the previous one, so the
        // parts have to be summed.
        engine::OutputLevels total;
        // The deadline turns a stalled mixer into a result with too few frames instead of a test
        // that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (total.frames < frames && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const auto part = mixer.TakeOutputLevels();
            total.leftSquares += part.leftSquares;
            total.rightSquares += part.rightSquares;
            total.frames += part.frames;
        }
        return total;
    }

    // Polls until the condition holds or five seconds pass. The condition is asked once more at
    // the end, so it must bear repeated calls, and one that turns true at the last moment still
    // counts.
    template <class F> static bool WaitFor(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    audiotest::SoundFolder sounds;
    engine::Engine engine;
};

} // namespace

TEST_F(Mixer, TheDummyDriverPlaysWithoutASoundCard) {
    engine::AudioSubsystem audio(engine, engine::AudioOutput::Dummy);
    EXPECT_EQ(audio.Backend().Name(), "sdl_mixer (dummy)");
    EXPECT_FALSE(audio.Backend().IsAudible());

    const auto blip = AudioClip::Load("Blip");
    ASSERT_NE(blip, nullptr);
    EXPECT_NEAR(blip->Length(), 0.1, 0.005); // measured after conversion to the device's format
    AudioSource& source = Source({0, 0, 0});
    source.SetClip(blip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // No engine frame is run here, so IsPlaying has to notice the end of the sound without one.
    EXPECT_TRUE(WaitFor([&] { return !source.IsPlaying(); })); // ends in real time
}

TEST_F(Mixer, ClipsLoadedBeforeAudioStartedStillPlay) {
    const auto early = AudioClip::Load("Tone"); // no audio yet: length only
    ASSERT_NE(early, nullptr);
    // Samples are converted to the device's format, and no device is open yet. Playing the same
    // clip later must therefore still get hold of its samples.
    EXPECT_EQ(early->Samples(), nullptr);
    engine::AudioSubsystem audio(engine, engine::AudioOutput::Dummy);
    AudioSource& source = Source({0, 0, 0});
    source.SetClip(early);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(early);
    EXPECT_EQ(source.PlayingOneShotCount(), 1);
}

TEST_F(Mixer, AnUnknownSystemDriverFallsBackToTheDummyDriver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because setenv may invalidate the pointer that getenv returned. After
    // this, before is only compared with null, which tells an unset variable from an empty one.
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The scope closes the subsystem before the variable is put back. The check inside is an
        // EXPECT, so the environment is restored even when it fails.
        engine::AudioSubsystem audio(engine, engine::AudioOutput::Device);
        EXPECT_EQ(audio.Backend().Name(), "sdl_mixer (dummy)");
    }
    if (before != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// SDL_mixer keeps its device and channels as state of the whole process, so two backends cannot
// each have their own. The second start must leave the first one working and still give its caller
// a usable backend.
TEST_F(Mixer, ASecondMixerInOneProcessFallsBackToTheNullBackend) {
    engine::AudioSubsystem first(engine, engine::AudioOutput::Dummy);
    engine::AudioSubsystem second(engine, engine::AudioOutput::Dummy);
    EXPECT_EQ(first.Backend().Name(), "sdl_mixer (dummy)");
    EXPECT_EQ(second.Backend().Name(), "null");
}

TEST_F(Mixer, PanningAndVolumeReachTheOutput) {
    engine::AudioSubsystem audio(engine, engine::AudioOutput::Dummy);
    // Casting to a reference throws if the subsystem fell back to another backend, so the test
    // fails here and not in the meter readings.
    auto& mixer = dynamic_cast<MixerAudioBackend&>(audio.Backend());
    ASSERT_EQ(mixer.OutputChannels(), 2);
    engine::CreateGameObject("Camera")->AddComponent<engine::AudioListener>();
    AudioSource& source = Source({4.0f, 0.0f, 0.0f}); // to the right
    engine::AudioSpatialSettings spatial;
    spatial.spatialBlend = 1.0f;
    source.SetSpatial(spatial);
    // The tone lasts one second; looping keeps it sounding through all three measurements.
    source.SetLoop(true);
    source.Play();
    mixer.SetLevelMetering(true);
    const auto placed = Listen(mixer, 4096);
    ASSERT_GE(placed.frames, 4096u);
    // The squares measure energy, so a factor of 100 means ten times the amplitude. The small
    // constant makes total silence fail, since 0 is not greater than 1e-9.
    EXPECT_GT(placed.rightSquares, 100.0 * placed.leftSquares + 1e-9);

    source.GetTransform().SetPosition({0.0f, 0.0f, 1.0f}); // in front, within minDistance
    // No frame runs in this test, so the moved position is passed on by hand.
    audio.UpdateSources();
    // This throws away levels gathered while the sound was still on the right.
    mixer.TakeOutputLevels();
    const auto centred = Listen(mixer, 4096);
    EXPECT_NEAR(centred.leftSquares / centred.rightSquares, 1.0, 0.05);

    source.SetVolume(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // let the mixer drain its buffer
    mixer.TakeOutputLevels();
    const auto silent = Listen(mixer, 4096);
    // The limit is a millionth of the energy measured before, and the added constants keep it
    // above zero.
    EXPECT_LT(silent.leftSquares + silent.rightSquares, 1e-6 * (centred.leftSquares + 1e-9) + 1e-9);
    mixer.SetLevelMetering(false);
}

TEST_F(Mixer, OverlappingSoundsGetTheirOwnChannels) {
    engine::AudioSubsystem audio(engine, engine::AudioOutput::Dummy);
    AudioSource& source = Source({0, 0, 0});
    source.Play();
    const auto tone = AudioClip::Load("Tone");
    for (int i = 0; i < 24; ++i)
        source.PlayOneShot(tone);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlayingOneShotCount(), 24);
    // The clip and the 24 shots all sound together, which takes 25 channels.
    EXPECT_GE(audio.Backend().ChannelCount(), 25);
    source.Stop();
    EXPECT_EQ(audio.Backend().ActiveVoiceCount(), 0);
}
