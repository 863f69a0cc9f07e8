#pragma once
// Every test starts a fresh profile: an empty in-memory key-value store, forgotten timer caches, a
// new process as far as the launch flag goes, and the wall clock frozen at a local moment in a
// zone one hour east of universal time, with a game-services account of its own.

#include "engine/platform/GameServices.h"
#include "engine/platform/WallClock.h"
#include "engine/store/KeyValueStore.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/persistence/PlayerPrefs.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory());
        game::PlayerPrefs::UseStore(store_);
        game::TimeManager::ClearCaches();
        game::LaunchManager::_IsGameLaunch = true;
        game::GooglePlayGameManager::UseService(engine::GameServices::InMemory());
        engine::WallClock::SetFixedUtcOffset(std::chrono::hours(1));
        SetLocal(2025, 1, 31, 10, 0, 0);
    }
    void TearDown() override {
        engine::WallClock::Reset();
        game::TimeManager::ClearCaches();
        game::GooglePlayGameManager::UseService(nullptr);
    }

    static void SetLocal(int year, int month, int day, int hour, int minute, int second = 0) {
        engine::WallClock::Freeze(engine::WallClock::FromLocal(year, month, day, hour, minute, second));
    }
    static void Advance(std::chrono::milliseconds by) { engine::WallClock::Advance(by); }

    engine::KeyValueStore& Store() { return *store_; }

    std::shared_ptr<engine::KeyValueStore> store_;
};
