#pragma once
// Each test plays a fresh profile in a store file of its own, in a data folder of its own, with
// the wall clock frozen at a local moment (one hour east of universal time) and a game-services
// account in memory. StartLobby() does what the lobby's start does for the rewards: the first run's
// timers, the starting balances on the first entry of a first run, and the count of the launch. CrashCopy()
// is the store as a crash would leave it: only what was flushed.

#include "engine/platform/GameServices.h"
#include "engine/platform/WallClock.h"
#include "engine/store/KeyValueStore.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace rewardsui {

class ProfileTest : public ::testing::Test {
protected:
    using CurrencyType = game::CurrencyData::CurrencyType;

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarrion-rewardsui-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        game::PersistentData::SetFolder(folder_);
        store_ = std::make_shared<engine::KeyValueStore>(folder_ / "prefs.sqlite");
        services_ = std::shared_ptr<engine::GameServices>(engine::GameServices::InMemory());
        game::GooglePlayGameManager::UseService(services_);
        game::GooglePlayGameManager::ResetLaunch();
        engine::WallClock::SetFixedUtcOffset(std::chrono::hours(1));
        engine::WallClock::Freeze(engine::WallClock::FromLocal(2025, 1, 31, 10, 0, 0));
    }
    void TearDown() override {
        engine::WallClock::Reset();
        game::TimeManager::ClearCaches();
        game::GooglePlayGameManager::UseService(nullptr);
        game::PlayerPrefs::UseStore(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    static void StartLobby() {
        game::TimeManager::InitializeFirstRun(); // the timer service wakes: only a first run writes
        if (game::LaunchManager::IsGameLaunch() && game::LaunchManager::IsFirstLaunch())
            game::CurrencyManager::InitDefaultCurrency();
        game::LaunchManager::AddLaunchAmount();
        game::GooglePlayGameManager::Launch();
    }

    // The store file as a crash now would leave it, opened as the next run's store.
    std::shared_ptr<engine::KeyValueStore> CrashCopy() {
        const std::filesystem::path copy =
            folder_ / ("after-crash-" + std::to_string(++crashes_) + ".sqlite");
        const std::filesystem::path file = store_->File();
        std::filesystem::copy_file(file, copy);
        if (std::filesystem::exists(file.string() + "-wal"))
            std::filesystem::copy_file(file.string() + "-wal", copy.string() + "-wal");
        return std::make_shared<engine::KeyValueStore>(copy);
    }

    static int Balance(CurrencyType type) { return game::CurrencyManager::GetCurrency(type); }
    static void Advance(std::chrono::milliseconds by) { engine::WallClock::Advance(by); }

    std::filesystem::path folder_;
    std::shared_ptr<engine::KeyValueStore> store_;
    std::shared_ptr<engine::GameServices> services_;
    int crashes_ = 0;
};

} // namespace rewardsui
