#pragma once
// A running engine on a virtual frame clock with the scene's CoroutineActions, over a fresh
// profile (ManagerTest) that has had its first run: every timer starts at the test's start moment.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "tests/game/Manager/ManagerFixture.h"

class RewardsTest : public ManagerTest {
protected:
    using CurrencyType = game::CurrencyData::CurrencyType;

    void SetUp() override {
        ManagerTest::SetUp();
        engine_ = std::make_unique<engine::Engine>();
        driver_ = std::make_unique<engine::HeadlessDriver>(*engine_, 0.1);
        engine::CreateGameObject("CoroutineActions")->AddComponent<game::CoroutineActions>();
        game::TimeManager::InitializeFirstRun();
    }
    void TearDown() override {
        driver_.reset();
        engine_.reset();
        ManagerTest::TearDown();
    }

    // A frame after moving the wall clock on.
    void Frame(std::chrono::milliseconds wallClockStep = std::chrono::milliseconds(0)) {
        Advance(wallClockStep);
        driver_->RunFrames(1);
    }
    static int Balance(CurrencyType type) { return game::CurrencyManager::GetCurrency(type); }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};
