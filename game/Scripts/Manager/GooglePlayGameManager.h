#pragma once
// The game's side of the game-services account (engine::GameServices): sign-in once per run and
// fire-and-forget reports of achievements, events and leaderboard scores. A report the account
// refuses (no signed-in player, a malformed identifier) changes nothing and is not retried.
//
// The app binds the account it opened (UseService); until then an account living in memory only
// is used, with one warning. Main thread only.

#include "engine/platform/GameServices.h"
#include "engine/store/AppPaths.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace game {

class GooglePlayGameManager {
public:
    static constexpr std::string_view kAccountFileName = "game-services.sqlite";

    static void UseService(std::shared_ptr<engine::GameServices> service);
    // Opens (or creates) the account file in the app's data folder and binds it.
    static void Open(const engine::AppPaths& paths);
    static engine::GameServices& Service();

    // Once per run: signs the player in. Later calls do nothing.
    static void Launch();
    static void SignIn();
    static bool IsLaunched() { return _isLaunched; }

    // +1 on the event, only after Launch().
    static void SendEvent(std::string_view id);
    // Progress 100 on the achievement.
    static void UnlockAchievement(std::string_view id);
    static void AddScoreToLeaderboard(std::string_view leaderboardId, std::int64_t score);

    // Forgets the launch (a new run; tests).
    static void ResetLaunch() { _isLaunched = false; }

private:
    static inline bool _isLaunched = false;
};

} // namespace game
