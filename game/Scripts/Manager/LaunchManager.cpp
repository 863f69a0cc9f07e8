/*
 * Keeps the launch count in the player preferences, where a missing value reads as 0 and therefore
 * means a first launch; writing any count also ends the game-launch state.
 */
#include "game/Scripts/Manager/LaunchManager.h"

#include "game/persistence/PlayerPrefs.h"

namespace game {

int32_t LaunchManager::GetLaunchAmount() {
    return PlayerPrefs::GetInt(LAUNCH_AMOUNT_KEY, 0);
}

void LaunchManager::SetLaunchAmount(int32_t value) {
    PlayerPrefs::SetInt(LAUNCH_AMOUNT_KEY, value);
    PlayerPrefs::Save();
    _IsGameLaunch = false;
}

void LaunchManager::AddLaunchAmount() {
    SetLaunchAmount(GetLaunchAmount() + 1);
}

bool LaunchManager::IsFirstLaunch() {
    return GetLaunchAmount() == 0;
}

bool LaunchManager::IsGameLaunch() {
    return _IsGameLaunch;
}

} // namespace game
