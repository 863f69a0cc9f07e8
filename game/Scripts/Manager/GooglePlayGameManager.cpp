/*
 * Passes sign-in, events, achievements and scores to one account shared by the whole process. Each
 * of these calls goes through Service(), so Open or UseService has to come before the first of
 * them if it is to reach the account file.
 */
#include "game/Scripts/Manager/GooglePlayGameManager.h"

#include "engine/core/Log.h"

namespace game {

namespace {

constexpr std::string_view kChannel = "GooglePlayGameManager";

std::shared_ptr<engine::GameServices>& Bound() {
    static std::shared_ptr<engine::GameServices> service;
    return service;
}

} // namespace

void GooglePlayGameManager::UseService(std::shared_ptr<engine::GameServices> service) {
    Bound() = std::move(service);
}

void GooglePlayGameManager::Open(const engine::AppPaths& paths) {
    UseService(engine::GameServices::Open(paths.DataDir() / kAccountFileName));
}

engine::GameServices& GooglePlayGameManager::Service() {
    auto& service = Bound();
    // The substitute is bound as well as returned, so later calls find it and the warning is not
    // repeated.
    if (!service) {
        engine::log::Warning(kChannel,
                             "no game-services account bound; achievements are kept in memory only");
        service = engine::GameServices::InMemory();
    }
    return *service;
}

void GooglePlayGameManager::Launch() {
    if (_isLaunched)
        return;
    // Set before the attempt, so a failed sign-in is not repeated by a later Launch and events are
    // still passed on.
    _isLaunched = true;
    SignIn();
}

void GooglePlayGameManager::SignIn() {
    if (Service().SignIn())
        engine::log::Debug(kChannel, "Authenticate success");
    else
        engine::log::Error(kChannel, "ERROR Authenticate");
}

void GooglePlayGameManager::SendEvent(std::string_view id) {
    if (_isLaunched)
        Service().IncrementEvent(id, 1);
}

void GooglePlayGameManager::UnlockAchievement(std::string_view id) {
    Service().UnlockAchievement(id);
}

void GooglePlayGameManager::AddScoreToLeaderboard(std::string_view leaderboardId, std::int64_t score) {
    Service().PostScore(leaderboardId, score);
}

} // namespace game
