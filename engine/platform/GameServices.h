#pragma once
// The device's game-services account, kept locally: sign-in of the local player, achievements
// with their progress, event counters and the best score per leaderboard. Everything lives in a
// key-value store of its own (a progress reset of the game does not touch it, as on a phone, where
// achievements belong to the player's account and not to the app's saved data).
//
// - Reports need a signed-in player; without one they are refused (false) and change nothing.
// - Identifiers are 1 to kMaxIdLength characters of [A-Za-z0-9._-]; others are refused with a
//   warning.
// - Achievement progress is a percentage in [0, 100]; it never goes down, 100 unlocks.
// - Every accepted change is flushed at once.
//
// Main thread only.

#include "engine/store/KeyValueStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameServices {
public:
    static constexpr std::size_t kMaxIdLength = 128;

    explicit GameServices(std::unique_ptr<KeyValueStore> store);
    // The account in a store file of its own (created when absent; the folder must exist).
    static std::unique_ptr<GameServices> Open(const std::filesystem::path& file);
    // An account that lives in memory only (tests, tools).
    static std::unique_ptr<GameServices> InMemory();

    // Signs the local player in; true when signed in afterwards.
    bool SignIn();
    void SignOut();
    bool IsSignedIn() const { return signedIn_; }

    // Raises an achievement's progress to percent (clamped to [0, 100]); lower values keep the
    // higher one. True when the report was accepted.
    bool ReportProgress(std::string_view achievementId, double percent);
    bool UnlockAchievement(std::string_view achievementId) { return ReportProgress(achievementId, 100.0); }
    // Adds steps (>= 0) to an event counter.
    bool IncrementEvent(std::string_view eventId, std::int64_t steps = 1);
    // Keeps the best (highest) score posted to a leaderboard.
    bool PostScore(std::string_view leaderboardId, std::int64_t score);

    // Queries (no sign-in needed).
    double AchievementProgress(std::string_view achievementId) const;
    bool IsUnlocked(std::string_view achievementId) const;
    // Unlocked achievements, in the order they were unlocked.
    std::vector<std::string> UnlockedAchievements() const;
    std::int64_t EventCount(std::string_view eventId) const;
    // The best score, or defaultValue when none was posted.
    std::int64_t BestScore(std::string_view leaderboardId, std::int64_t defaultValue = 0) const;

    static bool IsValidId(std::string_view id);

private:
    bool Accepts(std::string_view what, std::string_view id) const;

    std::unique_ptr<KeyValueStore> store_;
    bool signedIn_ = false;
};

} // namespace engine
