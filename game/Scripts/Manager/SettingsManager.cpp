#include "game/Scripts/Manager/SettingsManager.h"

#include "engine/core/Log.h"
#include "game/Scripts/Manager/AchievementsManager.h"
#include "game/Scripts/Manager/DailyRewardManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/QuestManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Manager/TimeRewardManager.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/audio/AudioManager.h"
#include "game/persistence/CacheUtil.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/DialogDirector.h"

#include <string>

namespace game {

namespace {

constexpr bool kVibrationDefault = true;
constexpr bool kNotificationDefault = true;
constexpr bool kAutoShootDefault = true;
constexpr bool kAutoAimDefault = true;
constexpr bool kAutoReloadDefault = true;
constexpr bool kAutoJumpDefault = false;
constexpr bool kInvertDefault = false;
constexpr float kDefaultVolume = 0.5f;

} // namespace

void SettingsManager::SetMusicVolume(float value) {
    CacheUtil::Set(SettingsMusicVolumeKey, value);
    if (AudioManager* audio = AudioManager::Instance())
        audio->SetMusicVolume(value);
}

float SettingsManager::GetMusicVolume(float musicVolumeDefault) {
    return CacheUtil::Get(SettingsMusicVolumeKey, musicVolumeDefault);
}

void SettingsManager::SetSoundVolume(float value) {
    CacheUtil::Set(SettingsSoundVolumeKey, value);
    if (AudioManager* audio = AudioManager::Instance())
        audio->SetSoundVolume(value);
}

float SettingsManager::GetSoundVolume(float soundVolumeDefault) {
    return CacheUtil::Get(SettingsSoundVolumeKey, soundVolumeDefault);
}

void SettingsManager::SetSensitivity(float value) {
    CacheUtil::Set(SettingsSensitivityKey, value);
}

float SettingsManager::GetSensitivity(float defaultSensivity) {
    return CacheUtil::Get(SettingsSensitivityKey, defaultSensivity);
}

void SettingsManager::SetVibration(bool value) {
    CacheUtil::Set(SettingsVibrationKey, value);
}

bool SettingsManager::GetVibration() {
    return CacheUtil::Get(SettingsVibrationKey, kVibrationDefault);
}

void SettingsManager::SetNotification(bool /*value*/) {}

bool SettingsManager::GetNotification() {
    return CacheUtil::Get(SettingsNotificationKey, kNotificationDefault);
}

void SettingsManager::SetAutoShoot(bool value) {
    CacheUtil::Set(SettingsAutoShootKey, value);
}

bool SettingsManager::GetAutoShoot() {
    return CacheUtil::Get(SettingsAutoShootKey, kAutoShootDefault);
}

void SettingsManager::SetAutoAim(bool value) {
    CacheUtil::Set(SettingsAutoAimKey, value);
}

bool SettingsManager::GetAutoAim() {
    return CacheUtil::Get(SettingsAutoAimKey, kAutoAimDefault);
}

void SettingsManager::SetAutoReload(bool value) {
    CacheUtil::Set(SettingsAutoReloadKey, value);
}

bool SettingsManager::GetAutoReload() {
    return CacheUtil::Get(SettingsAutoReloadKey, kAutoReloadDefault);
}

void SettingsManager::SetAutoJump(bool value) {
    CacheUtil::Set(SettingsAutoJumpKey, value);
}

bool SettingsManager::GetAutoJump() {
    return CacheUtil::Get(SettingsAutoJumpKey, kAutoJumpDefault);
}

void SettingsManager::SetInvertX(bool value) {
    CacheUtil::Set(SettingsInvertXKey, value);
}

bool SettingsManager::GetInvertX() {
    return CacheUtil::Get(SettingsInvertXKey, kInvertDefault);
}

void SettingsManager::SetInvertY(bool value) {
    CacheUtil::Set(SettingsInvertYKey, value);
}

bool SettingsManager::GetInvertY() {
    return CacheUtil::Get(SettingsInvertYKey, kInvertDefault);
}

void SettingsManager::ResetProgress() {
    DialogDirector* director = DialogDirector::Instance();
    if (director == nullptr) {
        engine::log::Warning("SettingsManager",
                             "ResetProgress() no dialog director in the scene: nothing reset");
        return;
    }
    director->AreYouSure([] { DeleteAllProgress(); }, std::string(kResetDescriptionKey));
}

void SettingsManager::DeleteAllProgress() {
    PlayerPrefs::DeleteAll(); // also empties CacheUtil's copies
    SaveManager::DeleteGamePurchases();
    PurchaseManager::Clear();
    // The timers answer from their cached moments: forget them, then write a first run's moments
    // (the launch count is gone, so this is a first run), and make the wipe durable at once.
    TimeManager::ClearCaches();
    TimeManager::InitializeFirstRun();
    // The next lobby entry of this run is a first run's: it grants the starting balances before it
    // counts the launch (without this, it would count it and no run would ever grant them).
    LaunchManager::_IsGameLaunch = true;
    // The quests count from the fresh profile at once: what the next match brings counts today.
    if (QuestManager* quests = QuestManager::Existing())
        quests->RestartCycle();
    if (!PlayerPrefs::Save())
        engine::log::Error("SettingsManager", "DeleteAllProgress() the store could not write the reset");
    // Lists already built in this run show the old progress: build them again from the new one.
    if (TimeRewardManager* timed = TimeRewardManager::Existing())
        timed->RestartCycle();
    if (DailyRewardManager* daily = DailyRewardManager::Existing())
        daily->CreateEntries();
    if (AchievementsManager* achievements = AchievementsManager::Existing())
        achievements->RebuildEntries();
    if (AudioManager* audio = AudioManager::Existing()) {
        audio->SetMusicVolume(GetMusicVolume(kDefaultVolume));
        audio->SetSoundVolume(GetSoundVolume(kDefaultVolume));
    }
    engine::log::Info("SettingsManager", "DeleteAllProgress() every saved value deleted");
}

} // namespace game
