// The settings as a new profile reads them, volumes reaching the audio at once, and the reset of
// progress as the player confirms or declines it in its dialog.
#include "game/Scripts/Manager/SettingsManager.h"

#include "ProfileFixture.h"
#include "RewardsScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "game/Scripts/Manager/DailyRewardManager.h"
#include "game/Scripts/Manager/RewardBoxManager.h"
#include "game/Scripts/Manager/TimeRewardManager.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/audio/AudioManager.h"
#include "game/persistence/SaveManager.h"

#include <chrono>
#include <filesystem>
#include <functional>

using namespace std::chrono_literals;
using game::SettingsManager;

namespace {

// Checks settings at three places: the getters, the raw values in the store and the audio sources
// that play them. The base fixture adds an audio subsystem without sound output to the lobby
// scene. Reset builds on it with a profile that has purchases, a changed volume and taken rewards,
// then answers the confirmation dialog and checks that everything is either cleared or untouched.
// Crash copies of the store show what had reached the disk by then.
class Settings : public rewardsui::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        scene = std::make_unique<rewardsui::RewardsScene>(store_);
        audio = std::make_unique<engine::AudioSubsystem>(scene->engine, engine::AudioOutput::Null);
        StartLobby();
    }
    void TearDown() override {
        // The audio subsystem was built on the scene's engine, so it must go before the scene
        // does.
        audio.reset();
        scene.reset();
        ProfileTest::TearDown();
    }
    static game::AudioManager& Audio() { return *game::AudioManager::Instance(); }

    std::unique_ptr<rewardsui::RewardsScene> scene;
    std::unique_ptr<engine::AudioSubsystem> audio;
};

// One row per on/off setting; the function pointers let a single loop test them all, and byDefault
// is what a profile without the key must read.
struct BoolSetting {
    const char* name;
    std::string_view key;
    bool (*get)();
    void (*set)(bool);
    bool byDefault;
};

const BoolSetting kBoolSettings[] = {
    {"vibration", SettingsManager::SettingsVibrationKey, &SettingsManager::GetVibration,
     &SettingsManager::SetVibration, true},
    {"auto shoot", SettingsManager::SettingsAutoShootKey, &SettingsManager::GetAutoShoot,
     &SettingsManager::SetAutoShoot, true},
    {"auto aim", SettingsManager::SettingsAutoAimKey, &SettingsManager::GetAutoAim,
     &SettingsManager::SetAutoAim, true},
    {"auto reload", SettingsManager::SettingsAutoReloadKey, &SettingsManager::GetAutoReload,
     &SettingsManager::SetAutoReload, true},
    {"auto jump", SettingsManager::SettingsAutoJumpKey, &SettingsManager::GetAutoJump,
     &SettingsManager::SetAutoJump, false},
    {"invert x", SettingsManager::SettingsInvertXKey, &SettingsManager::GetInvertX,
     &SettingsManager::SetInvertX, false},
    {"invert y", SettingsManager::SettingsInvertYKey, &SettingsManager::GetInvertY,
     &SettingsManager::SetInvertY, false},
};

TEST_F(Settings, ANewProfileReadsTheDefaultsAndEverySwitchIsStoredAsOneOrZero) {
    // Nothing is stored yet, so the getter has to hand back the caller's fallback.
    EXPECT_FLOAT_EQ(SettingsManager::GetMusicVolume(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(SettingsManager::GetSoundVolume(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(SettingsManager::GetSensitivity(0.25f), 0.25f);
    EXPECT_TRUE(SettingsManager::GetNotification());
    for (const BoolSetting& setting : kBoolSettings) {
        SCOPED_TRACE(setting.name);
        EXPECT_EQ(setting.get(), setting.byDefault);
        // Writing the opposite of the default exposes a setter that stores nothing. Vibration goes
        // from true to a stored 0, auto jump from false to a stored 1.
        setting.set(!setting.byDefault);
        EXPECT_EQ(setting.get(), !setting.byDefault);
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(store_->GetInt(setting.key, -1), setting.byDefault ? 0 : 1);
    }
    SettingsManager::SetSensitivity(0.8f);
    EXPECT_FLOAT_EQ(store_->GetFloat(SettingsManager::SettingsSensitivityKey), 0.8f);
    SettingsManager::SetNotification(false); // a switch without effect
    EXPECT_TRUE(SettingsManager::GetNotification());
    EXPECT_FALSE(store_->HasKey(SettingsManager::SettingsNotificationKey));
}

TEST_F(Settings, VolumesAreStoredAndHeardAtOnce) {
    game::AudioManager& manager = Audio();
    manager.PlayMusic(manager.lobbyBackgroundMusic);
    SettingsManager::SetMusicVolume(0.0f);
    EXPECT_EQ(manager.musicAudioSource->Volume(), 0.0f);
    EXPECT_EQ(store_->GetFloat(SettingsManager::SettingsMusicVolumeKey, -1.0f), 0.0f);
    // Silence is a real setting: a stored 0 must not be mistaken for a missing value and replaced
    // by 0.5.
    EXPECT_FLOAT_EQ(SettingsManager::GetMusicVolume(0.5f), 0.0f);
    SettingsManager::SetSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(manager.soundAudioSource->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(game::AudioManager::SoundVolume(), 0.3f);
}

// A profile with something in every kind of saved progress, and the lists of the rewards built.
class Reset : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        game::CurrencyManager::SetCurrency(CurrencyType::GOLD, 4321);
        game::PurchaseManager::AddPurchase("ar_tempest");
        ASSERT_TRUE(game::SaveManager::SaveGamePurchases());
        SettingsManager::SetMusicVolume(0.2f);
        SettingsManager::SetAutoJump(true);
        Advance(1s);
        game::RewardBoxManager::Instance()->RewardSuccessAction(); // the box waits now
        daily = game::DailyRewardManager::Instance();
        timed = game::TimeRewardManager::Instance();
        daily->CreateEntries();
        timed->CreateEntries();
        // Ten minutes unlock the first timed entry, counted from when the list was built; clicking
        // it while locked would leave the taken count asserted below at 0.
        scene->Frame(10min);
        daily->ClickEntry(0);
        timed->ClickEntry(0);
        // The declined case later reads the gold from a crash copy, so the balance has to be on
        // disk before the dialog opens.
        game::PlayerPrefs::Save();
        ASSERT_EQ(game::DailyRewardManager::GetTakenDays(), 1);
        ASSERT_EQ(game::TimeRewardManager::GetTakenCount(), 1);
        ASSERT_FALSE(game::RewardBoxManager::IsRewardAvailable());
        // Read after both rewards are collected, because their payments may have raised the 4321
        // set above.
        goldBefore = Balance(CurrencyType::GOLD);
    }
    // Opens the confirmation, presses the named button and waits for the dialog to close. Find
    // returns only active objects, so PositiveButton serves as the sign that the dialog is open,
    // whichever answer is given.
    void Answer(std::string_view button) {
        SettingsManager::ResetProgress();
        scene->Frame();
        ASSERT_NE(scene->Find("PositiveButton"), nullptr) << "the confirmation dialog";
        ASSERT_TRUE(scene->ClickNamed(button));
        scene->Frame();
        EXPECT_EQ(scene->Find("PositiveButton"), nullptr) << "the dialog closed";
    }

    game::DailyRewardManager* daily = nullptr;
    game::TimeRewardManager* timed = nullptr;
    int goldBefore = 0;
};

TEST_F(Reset, ConfirmedTheRunningGameCarriesOnAsAFirstRun) {
    Answer("PositiveButton");

    // Zero, not the starting balance: that is granted only when the lobby starts again.
    EXPECT_EQ(Balance(CurrencyType::GOLD), 0);
    EXPECT_TRUE(game::PurchaseManager::GetPurchaseList().empty());
    EXPECT_FALSE(std::filesystem::exists(game::SaveManager::FilePath()));
    // The stored 0.2 is gone, so the fallback comes back.
    EXPECT_FLOAT_EQ(SettingsManager::GetMusicVolume(0.5f), 0.5f);
    EXPECT_FALSE(SettingsManager::GetAutoJump());
    EXPECT_FLOAT_EQ(Audio().musicAudioSource->Volume(), 0.5f) << "the default volume is heard at once";
    EXPECT_TRUE(game::LaunchManager::IsFirstLaunch());

    // The timers start again from now, as on a first run, in this very run.
    scene->Frame(1ms);
    // The setup had collected the box and left it waiting, so being available again shows that its
    // timer was restarted.
    EXPECT_TRUE(game::RewardBoxManager::IsRewardAvailable());
    EXPECT_EQ(game::DailyRewardManager::GetTakenDays(), 0);
    // The test does not rebuild the lists itself; the reset and the frame after it must leave them
    // filled with fresh entries.
    ASSERT_FALSE(daily->Entries().empty());
    EXPECT_FALSE(daily->Entries()[0].toggle);
    EXPECT_TRUE(daily->Entries()[0].interactable) << "day 1 can be taken again today";
    ASSERT_FALSE(timed->Entries().empty());
    EXPECT_FALSE(timed->Entries()[0].toggle);
    EXPECT_FALSE(timed->Entries()[0].interactable) << "a new cycle starts now";

    // Already on disk: a crash now does not bring the old progress back.
    const auto afterCrash = CrashCopy();
    // The key itself must be gone, not set to 0, so that the profile looks like one that never
    // held gold.
    EXPECT_FALSE(afterCrash->HasKey(game::CurrencyManager::CurrencyKey(CurrencyType::GOLD)));
    EXPECT_FALSE(afterCrash->HasKey(game::LaunchManager::LAUNCH_AMOUNT_KEY));
    // The timers' first-launch mark and the box's key are already written again, so a restart
    // after a crash finds the new timers and not an empty profile.
    EXPECT_EQ(afterCrash->GetString(game::TimeManager::FirstLaunchKey), "yes");
    EXPECT_TRUE(afterCrash->HasKey(game::TimeManager::RewardBox::RewardBoxKey));

    // Back in the lobby (after a match, say): a first run's starting balances, granted once.
    StartLobby();
    // The grant is read, not written as a number, so the test does not depend on the amount; the
    // second lobby start must leave it unchanged.
    const int starting = Balance(CurrencyType::GOLD);
    EXPECT_GT(starting, 0);
    StartLobby();
    EXPECT_EQ(Balance(CurrencyType::GOLD), starting);
}

TEST_F(Reset, DeclinedChangesNothing) {
    Answer("NegativeButton");
    EXPECT_EQ(Balance(CurrencyType::GOLD), goldBefore);
    EXPECT_TRUE(game::PurchaseManager::IsPurchased("ar_tempest"));
    EXPECT_TRUE(std::filesystem::exists(game::SaveManager::FilePath()));
    // The fallback differs from the stored 0.2 on purpose, so reading 0.2 proves the setting
    // survived.
    EXPECT_FLOAT_EQ(SettingsManager::GetMusicVolume(0.5f), 0.2f);
    EXPECT_FALSE(game::RewardBoxManager::IsRewardAvailable());
    EXPECT_EQ(game::DailyRewardManager::GetTakenDays(), 1);
    // Checks the disk as well as the running game, since a reset that was saved but not shown
    // would appear only after a restart.
    EXPECT_EQ(CrashCopy()->GetInt(game::CurrencyManager::CurrencyKey(CurrencyType::GOLD)), goldBefore);
}

} // namespace
