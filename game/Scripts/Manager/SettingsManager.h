#pragma once
// The player's preferences in the key-value store (through CacheUtil): music and sound volumes,
// look sensitivity, vibration, the automatic shooting, aiming, reloading and jumping aids, axis
// inversion and the notification switch; and the reset of progress.
//
// - Volumes are applied at once through the audio manager when they are set.
// - Booleans are stored as 1 or 0; a key never written reads as its default.
// - The notification switch is shown but has no effect: its setter stores nothing.
// - ResetProgress() asks "Are you sure?" ("You will lost all saved data!"); "Yes" runs
//   DeleteAllProgress(): every key of the store and the purchases file are deleted, the in-memory
//   copies (cached values, owned items, timer moments) forgotten, the first-run timer moments
//   written again and the store flushed, so the running game carries on as a first run: the reward
//   box, the first daily reward and the free lucky box are due at once, every balance and setting
//   reads as its default, the audio plays at the default volumes, the quests count from the fresh
//   profile, lists already built show it, and the next lobby entry grants the starting balances.
// Main thread only.

#include <string_view>

namespace game {

class SettingsManager {
public:
    static constexpr std::string_view SettingsMusicVolumeKey = "SETTINGS_MUSIC_VOLUME_KEY";
    static constexpr std::string_view SettingsSoundVolumeKey = "SETTINGS_SOUND_VOLUME_KEY";
    static constexpr std::string_view SettingsSensitivityKey = "SETTINGS_SENSITIVITY_KEY";
    static constexpr std::string_view SettingsVibrationKey = "SETTINGS_VIBRATION_KEY";
    static constexpr std::string_view SettingsNotificationKey = "SETTINGS_NOTIFICATION_KEY";
    static constexpr std::string_view SettingsAutoShootKey = "SETTINGS_AUTO_SHOOT_KEY";
    static constexpr std::string_view SettingsAutoAimKey = "SETTINGS_AUTO_AIM_KEY";
    static constexpr std::string_view SettingsAutoReloadKey = "SETTINGS_AUTO_RELOAD_KEY";
    static constexpr std::string_view SettingsAutoJumpKey = "SETTINGS_AUTO_JUMP_KEY";
    static constexpr std::string_view SettingsInvertXKey = "SETTINGS_INVERT_X_KEY";
    static constexpr std::string_view SettingsInvertYKey = "SETTINGS_INVERT_Y_KEY";

    static constexpr std::string_view kResetDescriptionKey = "You will lost all saved data!";

    static void SetMusicVolume(float value);
    static float GetMusicVolume(float musicVolumeDefault);
    static void SetSoundVolume(float value);
    static float GetSoundVolume(float soundVolumeDefault);
    static void SetSensitivity(float value);
    static float GetSensitivity(float defaultSensivity);

    static void SetVibration(bool value);
    static bool GetVibration();
    // Stores nothing: notifications are a switch without effect.
    static void SetNotification(bool value);
    static bool GetNotification();
    static void SetAutoShoot(bool value);
    static bool GetAutoShoot();
    static void SetAutoAim(bool value);
    static bool GetAutoAim();
    static void SetAutoReload(bool value);
    static bool GetAutoReload();
    static void SetAutoJump(bool value);
    static bool GetAutoJump();
    static void SetInvertX(bool value);
    static bool GetInvertX();
    static void SetInvertY(bool value);
    static bool GetInvertY();

    // Asks for confirmation through the scene's dialog director; "Yes" deletes all progress.
    // Without a director nothing is deleted (logged).
    static void ResetProgress();
    // The confirmed reset (see above).
    static void DeleteAllProgress();
};

} // namespace game
