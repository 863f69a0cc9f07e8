/*
 * Turns reports into entries of one key-value store and answers the queries from the same entries.
 * A report first passes the identifier and sign-in checks, is then compared with or added to the
 * stored value, and is flushed when it changed something. Unlocked achievements are also appended
 * to a newline-separated list, because the separate progress entries hold no order. Sign-in is a
 * flag in memory, so a new object starts signed out while the stored values remain.
 */
#include "engine/platform/GameServices.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr std::string_view kChannel = "game-services";
constexpr std::string_view kUnlockedListKey = "unlocked";

// The prefixes keep the kinds apart: an event and a leaderboard may share an id, and no id can
// collide with the "unlocked" list key.
std::string AchievementKey(std::string_view id) {
    return "achievement:" + std::string(id);
}
std::string EventKey(std::string_view id) {
    return "event:" + std::string(id);
}
std::string ScoreKey(std::string_view id) {
    return "leaderboard:" + std::string(id);
}

} // namespace

// A null store is replaced by one in memory, so the other methods use store_ without checking it.
GameServices::GameServices(std::unique_ptr<KeyValueStore> store) : store_(std::move(store)) {
    if (!store_)
        store_ = KeyValueStore::InMemory();
}

std::unique_ptr<GameServices> GameServices::Open(const std::filesystem::path& file) {
    return std::make_unique<GameServices>(std::make_unique<KeyValueStore>(file));
}

std::unique_ptr<GameServices> GameServices::InMemory() {
    return std::make_unique<GameServices>(KeyValueStore::InMemory());
}

bool GameServices::SignIn() {
    if (!signedIn_)
        log::Info(kChannel, "local player signed in");
    signedIn_ = true;
    return true;
}

void GameServices::SignOut() {
    signedIn_ = false;
}

bool GameServices::IsValidId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

// The identifier is checked before the sign-in, so a malformed one gives a warning even when
// signed out. The logged text is cut to kMaxIdLength because a refused id can have any length.
bool GameServices::Accepts(std::string_view what, std::string_view id) const {
    if (!IsValidId(id)) {
        log::Warning(kChannel, "{} refused: invalid identifier '{}'", what,
                     id.substr(0, std::min<std::size_t>(id.size(), kMaxIdLength)));
        return false;
    }
    if (!signedIn_) {
        log::Debug(kChannel, "{} {} refused: not signed in", what, id);
        return false;
    }
    return true;
}

bool GameServices::ReportProgress(std::string_view achievementId, double percent) {
    if (!Accepts("achievement", achievementId))
        return false;
    // NaN passes through clamp unchanged and fails the comparison below, so it would end up in the
    // store.
    if (std::isnan(percent))
        percent = 0.0;
    percent = std::clamp(percent, 0.0, 100.0);
    const double before = AchievementProgress(achievementId);
    // A report that raises nothing still counts as accepted. Once 100 is stored, later reports
    // stop here, so the id is not appended to the list twice.
    if (percent <= before)
        return true;
    store_->SetFloat(AchievementKey(achievementId), static_cast<float>(percent));
    if (percent >= 100.0) {
        std::string list = store_->GetString(kUnlockedListKey);
        if (!list.empty())
            list += '\n';
        list += achievementId;
        store_->SetString(kUnlockedListKey, list);
        log::Info(kChannel, "achievement {} unlocked", achievementId);
    }
    store_->Flush();
    return true;
}

bool GameServices::IncrementEvent(std::string_view eventId, std::int64_t steps) {
    // Negative steps are refused before Accepts runs, so they leave no log line.
    if (steps < 0 || !Accepts("event", eventId))
        return false;
    const std::string key = EventKey(eventId);
    store_->SetInt64(key, store_->GetInt64(key, 0) + steps);
    store_->Flush();
    return true;
}

bool GameServices::PostScore(std::string_view leaderboardId, std::int64_t score) {
    if (!Accepts("score", leaderboardId))
        return false;
    const std::string key = ScoreKey(leaderboardId);
    // HasKey matters for negative scores: a first score of -5 must be stored, though the default
    // of 0 would beat it.
    if (store_->HasKey(key) && store_->GetInt64(key, 0) >= score)
        return true;
    store_->SetInt64(key, score);
    store_->Flush();
    return true;
}

double GameServices::AchievementProgress(std::string_view achievementId) const {
    return store_->GetFloat(AchievementKey(achievementId), 0.0f);
}

bool GameServices::IsUnlocked(std::string_view achievementId) const {
    return AchievementProgress(achievementId) >= 100.0;
}

// Splitting at newlines is unambiguous because IsValidId admits none in an id. An empty list
// yields an empty vector.
std::vector<std::string> GameServices::UnlockedAchievements() const {
    std::vector<std::string> out;
    const std::string list = store_->GetString(kUnlockedListKey);
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        out.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::int64_t GameServices::EventCount(std::string_view eventId) const {
    return store_->GetInt64(EventKey(eventId), 0);
}

std::int64_t GameServices::BestScore(std::string_view leaderboardId, std::int64_t defaultValue) const {
    return store_->GetInt64(ScoreKey(leaderboardId), defaultValue);
}

} // namespace engine
