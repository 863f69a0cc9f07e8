// The audio manager on the null backend with the sounds the build synthesizes: time is the engine's
// virtual clock, so clip lengths and overlaps are exact.
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/RecordLoader.h"
#include "game/data/WeaponData.h"
#include "game/persistence/CacheUtil.h"
#include "game/persistence/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using engine::AudioSource;
using game::AudioManager;
using game::ButtonType;
using game::SoundType;

namespace {

// Gives each test its own engine, virtual clock, null audio output and in-memory preferences. A
// test usually stores volumes, creates the manager through Manager(), plays something and looks at
// the sources; whatever is logged at Warning or above meanwhile collects in warnings.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty store, so volumes saved by one test do not reach the next and the
        // manager's defaults apply until StoreVolumes is called.
        game::PlayerPrefs::UseStore(
            std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
        // Lines below Warning are left out, so a test can demand that warnings is empty. The sink
        // captures this fixture and must be removed before the fixture goes.
        engine::log::SetSink([this](engine::log::Level level, std::string_view, std::string_view line) {
            if (level >= engine::log::Level::Warning)
                warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        // warnings is the last member and is destroyed first, before the engine and the audio
        // subsystem. A line logged while those shut down would otherwise be added to a vector that
        // no longer exists.
        engine::log::SetSink({});
        game::PlayerPrefs::UseStore(
            std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
    }

    // Changes the store without telling a living manager. PlayMusic and PlayButtonSound pick the
    // values up at their next call, whereas SetMusicVolume and SetSoundVolume act on the sources
    // at once.
    static void StoreVolumes(float music, float sound) {
        game::CacheUtil::Set(AudioManager::kMusicVolumeKey, music);
        game::CacheUtil::Set(AudioManager::kSoundVolumeKey, sound);
    }
    // The first call creates the manager, so volumes it should find from the start have to be
    // stored before. EXPECT_NE is used because ASSERT_NE works only in functions that return void.
    AudioManager& Manager() {
        AudioManager* manager = AudioManager::Instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    std::shared_ptr<game::WeaponData> Weapon(const std::string& name) {
        return loader.Load<game::WeaponData>(name);
    }
    // A character's emitter: placed in the world, heard from up to 40 m.
    AudioSource& Character() {
        auto object = engine::CreateGameObject("Character");
        auto& source = object->AddComponent<AudioSource>();
        // The emitter itself stays silent, so voices counted in the tests come from the sounds
        // placed on it.
        source.SetPlayOnAwake(false);
        engine::AudioSpatialSettings spatial;
        spatial.spatialBlend = 1.0f;
        spatial.minDistance = 3.0f;
        spatial.maxDistance = 40.0f;
        spatial.rolloffMode = engine::AudioRolloffMode::Linear;
        source.SetSpatial(spatial);
        source.SetOutputMixerGroup("Effects");
        return source;
    }
    // A placed sound is a further AudioSource on the emitter's own game object, so every source
    // there except the emitter is returned. For the manager's object that includes the music
    // source, which the caller has to sort out.
    static std::vector<AudioSource*> Placed(const AudioSource& emitter) {
        std::vector<AudioSource*> placed;
        for (AudioSource* source : emitter.GetGameObject().GetComponents<AudioSource>())
            if (source != &emitter)
                placed.push_back(source);
        return placed;
    }
    std::size_t WarningsContaining(std::string_view part) const {
        std::size_t n = 0;
        for (const auto& line : warnings)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    // The driver, the audio subsystem and the loader are built from the engine or its resources,
    // so the engine is declared before them and destroyed after them.
    engine::Engine engine;
    // One frame is 0.02 s of virtual time, so RunSeconds(0.1) is about five frames.
    engine::HeadlessDriver driver{engine, 0.02};
    engine::AudioSubsystem audio{engine, engine::AudioOutput::Null};
    game::RecordLoader loader{engine.GetResources()};
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(Audio, MusicStartedAtVolumeZeroWaitsSilentUntilTheVolumeIsRaised) {
    StoreVolumes(0.0f, 0.5f);
    AudioManager& manager = Manager();
    manager.PlayMusic(manager.lobbyBackgroundMusic);
    AudioSource& music = *manager.musicAudioSource;
    // At volume zero the source gets its loop flag and volume but is not started. The manager
    // remembers it in mutedSources, so that a later rise in volume knows what to start.
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Volume(), 0.0f);
    EXPECT_TRUE(music.Loop());
    ASSERT_EQ(manager.mutedSources.size(), 1u);
    manager.PlayMusic(manager.lobbyBackgroundMusic); // asked twice, listed once
    EXPECT_EQ(manager.mutedSources.size(), 1u);

    // Leaving zero starts the waiting source and takes it off the list, so a further change of
    // volume will not start it again.
    manager.SetMusicVolume(0.3f);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Volume(), 0.3f);
    EXPECT_TRUE(manager.mutedSources.empty());
    EXPECT_EQ(music.Clip()->Name(), "Sounds/Music/Lobby");

    manager.SetMusicVolume(0.0f); // lowering only silences
    driver.RunSeconds(20.0);      // longer than the loop: it goes round
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.Volume(), 0.0f);
}

TEST_F(Audio, RaisingTheVolumeDoesNotRestartMusicAlreadyPlaying) {
    StoreVolumes(0.0f, 0.5f);
    AudioManager& manager = Manager();
    manager.PlayMusic(manager.lobbyBackgroundMusic); // waits, muted
    // The stored volume rises without SetMusicVolume, so the source is still listed as muted from
    // the line above when the room's music is requested. That leftover entry must not start the
    // source a second time.
    StoreVolumes(0.4f, 0.5f);
    manager.PlayMusic(manager.roomBackgroundMusic); // plays at once
    // The voice identifies one run of the clip. Finding the same one after the volume change shows
    // that the music went on instead of starting over.
    const engine::VoiceId voice = manager.musicAudioSource->ClipVoice();
    ASSERT_TRUE(voice.Valid());
    manager.SetMusicVolume(0.6f);
    EXPECT_EQ(manager.musicAudioSource->ClipVoice(), voice);
    EXPECT_TRUE(manager.mutedSources.empty());
}

TEST_F(Audio, MusicWithoutAClipIsNotStartedLaterByRaisingTheVolume) {
    StoreVolumes(0.0f, 0.5f);
    AudioManager& manager = Manager();
    manager.PlayMusic(manager.lobbyBackgroundMusic);                   // waits, muted
    manager.PlayMusic(engine::ResourceRef{"Sounds/Music/NoSuchSong"}); // the room's music is missing
    // A failed request still replaces the one before it. If the lobby's muted entry outlived the
    // missing song, this call would start the wrong music.
    manager.SetMusicVolume(0.5f);
    EXPECT_FALSE(manager.musicAudioSource->IsPlaying()) << "the lobby's music came back";
    EXPECT_TRUE(manager.mutedSources.empty());
}

TEST_F(Audio, MusicAndSoundsUseTheStoredVolumesWithHalfAsDefault) {
    AudioManager& manager = Manager();
    manager.PlayMusic(manager.roomBackgroundMusic);
    // Nothing has been stored in this test yet, so the volume is the default.
    EXPECT_FLOAT_EQ(manager.musicAudioSource->Volume(), 0.5f);
    EXPECT_TRUE(manager.musicAudioSource->IsPlaying());

    StoreVolumes(0.2f, 0.8f);
    manager.PlayButtonSound(ButtonType::clickButton);
    EXPECT_FLOAT_EQ(manager.soundAudioSource->Volume(), 0.8f);
    EXPECT_TRUE(manager.soundAudioSource->IsPlaying());

    StoreVolumes(0.2f, 0.0f); // a silent setting stops the interface source instead of playing
    manager.PlayButtonSound(ButtonType::buyButton);
    EXPECT_FALSE(manager.soundAudioSource->IsPlaying());
}

TEST_F(Audio, EachButtonTypePlaysItsOwnSynthesizedClip) {
    const std::map<ButtonType, std::string> expected = {
        {ButtonType::clickButton, "Sounds/UI/ButtonClick"},
        {ButtonType::battleButton, "Sounds/UI/ButtonBattle"},
        {ButtonType::buyButton, "Sounds/UI/ButtonBuy"},
        {ButtonType::equipButton, "Sounds/UI/ButtonEquip"},
        {ButtonType::purchaseButton, "Sounds/UI/ButtonPurchase"},
    };
    AudioManager& manager = Manager();
    // Makes the test fail when the manager knows a button type that has no line in the table
    // above.
    ASSERT_EQ(manager.buttonSoundDict.size(), expected.size());
    for (const auto& [type, clip] : expected) {
        SCOPED_TRACE(clip);
        manager.PlayButtonSound(type);
        // Button sounds share this one source, so each press replaces the clip of the press
        // before, unlike placed sounds, which overlap.
        AudioSource& sound = *manager.soundAudioSource;
        ASSERT_NE(sound.Clip(), nullptr);
        EXPECT_EQ(sound.Clip()->Name(), clip);
        EXPECT_GT(sound.Clip()->Length(), 0.0);
        EXPECT_TRUE(sound.IsPlaying());
        EXPECT_FALSE(sound.Loop());
    }
    // No button type in the table has this value, so the manager finds no clip for it and has to
    // warn instead of playing.
    manager.PlayButtonSound(static_cast<ButtonType>(42));
    EXPECT_EQ(WarningsContaining("unknown button type 42"), 1u);
    // The total of one also shows that the five known types were played without a warning.
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(Audio, PlacedSoundsOverlapCopyTheSpatialSettingsAndAreRemovedAfterTheirLength) {
    StoreVolumes(0.5f, 0.7f);
    AudioManager& manager = Manager();
    const auto rifle = Weapon("Data/Weapon/ar_ranger");
    ASSERT_NE(rifle, nullptr);
    AudioSource& emitter = Character();

    manager.PlayWeaponSound(*rifle, &emitter, SoundType::Attack);
    // Short enough for the first attack still to be sounding when the second starts, so the two
    // have to overlap.
    driver.RunSeconds(0.1);
    manager.PlayWeaponSound(*rifle, &emitter, SoundType::Attack);
    manager.PlayWeaponSound(*rifle, &emitter, SoundType::ClipOut);
    auto placed = Placed(emitter);
    ASSERT_EQ(placed.size(), 3u);
    double longest = 0.0;
    for (AudioSource* source : placed) {
        EXPECT_TRUE(source->IsPlaying()); // none cut off by the next
        EXPECT_EQ(source->Spatial(), emitter.Spatial());
        EXPECT_EQ(source->OutputMixerGroup(), "Effects");
        EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
        longest = std::max(longest, source->Clip()->Length());
    }
    EXPECT_EQ(audio.Backend().ActiveVoiceCount(), 3);

    // The sounds started at the latest just before this, so the longest clip is over in time; the
    // extra 0.1 s leaves a few frames for the removal of the finished sources.
    driver.RunSeconds(longest + 0.1);
    EXPECT_TRUE(Placed(emitter).empty());
    EXPECT_EQ(audio.Backend().ActiveVoiceCount(), 0);
}

TEST_F(Audio, PlacedSoundsPlayEvenAtSoundVolumeZero) {
    StoreVolumes(0.5f, 0.0f);
    AudioManager& manager = Manager();
    // PlayButtonSound stops its source at volume zero, but a placed sound is started all the same
    // and merely plays at 0.
    manager.PlayHitMarkerSound();
    const auto placed = Placed(*manager.soundAudioSource);
    // The manager's object carries its two own sources and the placed one.
    std::size_t playing = 0;
    for (AudioSource* source : placed)
        if (source != manager.musicAudioSource.Get() && source->IsPlaying()) {
            ++playing;
            EXPECT_EQ(source->Volume(), 0.0f);
            EXPECT_EQ(source->Clip()->Name(), "Sounds/UI/HitMarker");
        }
    EXPECT_EQ(playing, 1u);
}

TEST_F(Audio, WeaponClipChoosers) {
    AudioManager& manager = Manager();
    // Filled in by hand rather than loaded, so the test decides which clip lists are empty.
    game::WeaponData weapon;
    weapon.id = "test_weapon";
    weapon.attackFx = {
        {"Sounds/Weapons/PistolAttack1"}, {"Sounds/Weapons/PistolAttack2"}, {"Sounds/Weapons/MagnumAttack1"}};
    weapon.clipInFx = {"Sounds/Weapons/PistolClipIn"};

    std::map<std::string, int> picks;
    // With three clips each pick has a chance of 1/3: the mean is 2000 and the standard deviation
    // is sqrt(6000 x 1/3 x 2/3), about 36.5. The margin of 200 is therefore about 5.5 deviations,
    // and an even chooser will hardly ever fail by chance.
    for (int i = 0; i < 6000; ++i)
        ++picks[manager.weaponSoundDict[SoundType::Attack](weapon).name];
    // Checked before the counts because a clip that was never picked has no entry, and the loop
    // below would not notice it.
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [name, count] : picks) {
        EXPECT_GT(count, 1800) << name; // 2000 expected; 5 standard deviations either side
        EXPECT_LT(count, 2200) << name;
    }
    EXPECT_EQ(manager.weaponSoundDict[SoundType::ClipIn](weapon).name, "Sounds/Weapons/PistolClipIn");

    AudioSource& emitter = Character();
    manager.PlayWeaponSound(weapon, &emitter, SoundType::ChangeWeapon); // no change clip: nothing
    manager.PlayWeaponSound(weapon, &emitter, SoundType::Zoom);
    // With no clips left there is nothing to choose from, and the chooser must cope with that
    // instead of indexing into an empty list.
    weapon.attackFx.clear();
    manager.PlayWeaponSound(weapon, &emitter, SoundType::Attack);
    EXPECT_TRUE(Placed(emitter).empty());
    manager.PlayWeaponSound(weapon, nullptr, SoundType::ClipIn); // no emitter: skipped
    // A record without a clip is a normal case and stays quiet, unlike a clip that is named but
    // cannot be loaded.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Audio, AMissingWeaponClipIsSkippedWithOneWarningNamingTheRecord) {
    AudioManager& manager = Manager();
    game::WeaponData weapon;
    weapon.id = "broken_gun";
    weapon.emptyFx = {"Sounds/Weapons/NoSuchClick"};
    AudioSource& emitter = Character();
    manager.PlayWeaponSound(weapon, &emitter, SoundType::Empty);
    // The repeat must not warn again, or a weapon clicked on empty would fill the log.
    manager.PlayWeaponSound(weapon, &emitter, SoundType::Empty);
    EXPECT_TRUE(Placed(emitter).empty());
    EXPECT_EQ(WarningsContaining("broken_gun"), 1u);
    EXPECT_EQ(WarningsContaining("Sounds/Weapons/NoSuchClick"), 2u); // the record's, and the loader's once

    // Changed after the manager has been set up, and the next press already uses it: the button
    // table reads the field when asked and does not keep the name it had at the start.
    manager.buttonClickSound = {"Sounds/UI/NoSuchButton"};
    manager.PlayButtonSound(ButtonType::clickButton);
    EXPECT_FALSE(manager.soundAudioSource->IsPlaying());
    EXPECT_EQ(WarningsContaining("Sounds/UI/NoSuchButton"), 1u);
}

TEST_F(Audio, VolumeChangesReachTheListedSourcesAndDropVanishedOnes) {
    AudioManager& manager = Manager();
    auto radio = engine::CreateGameObject("Radio");
    auto& ambience = radio->AddComponent<AudioSource>();
    auto& crowd = radio->AddComponent<AudioSource>();
    auto gone = engine::CreateGameObject("Gone");
    // The lists hold handles, so a source destroyed elsewhere reads as gone instead of leaving a
    // dangling pointer behind.
    manager.dynamicAudioList = {ambience.GetHandleAs<AudioSource>()};
    manager.dynamicSoundList = {crowd.GetHandleAs<AudioSource>(),
                                gone->AddComponent<AudioSource>().GetHandleAs<AudioSource>()};
    engine::Destroy(*gone);
    // Destroy alone leaves the object waiting for removal; the flush carries it out now, without
    // running a frame.
    engine.FlushDestroyed();

    // Music volume reaches the music source and dynamicAudioList; sound volume reaches the sound
    // source and dynamicSoundList.
    manager.SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(ambience.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(manager.musicAudioSource->Volume(), 0.25f);
    manager.SetSoundVolume(0.6f);
    EXPECT_FLOAT_EQ(crowd.Volume(), 0.6f);
    EXPECT_FLOAT_EQ(manager.soundAudioSource->Volume(), 0.6f);
    // Two entries went in; the vanished one was dropped along the way.
    EXPECT_EQ(manager.dynamicSoundList.size(), 1u);
}

TEST_F(Audio, TheManagerAndItsMusicSurviveSceneChanges) {
    AudioManager& manager = Manager();
    manager.PlayMusic(manager.lobbyBackgroundMusic);
    engine.Scenes().RegisterScene("Room");
    ASSERT_TRUE(engine.Scenes().LoadScene("Room"));
    driver.RunFrames(2);
    // Existing() is asked because Instance() would make a new manager if the old one had gone with
    // its scene.
    EXPECT_EQ(AudioManager::Existing(), &manager);
    EXPECT_TRUE(manager.musicAudioSource->IsPlaying());
}
