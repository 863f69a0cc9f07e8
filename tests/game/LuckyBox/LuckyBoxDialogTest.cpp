// The lucky box's outcome in the lobby's reward result dialog, clicked away as a player would.
#include "engine/platform/WallClock.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/LuckyBoxManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/data/WeaponData.h"
#include "game/persistence/PersistentData.h"
#include "tests/game/ui/DialogScene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// No roll starter is set on the manager, so OpenBox settles the outcome before it returns, and
// showResult keeps its default, which puts the text in the real dialog.
TEST(LuckyBoxDialog, TheOutcomeShowsInTheRewardResultDialog) {
    uitest::DialogScene scene;
    const auto folder =
        std::filesystem::temp_directory_path() / ("quarrion-luckybox-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    game::PersistentData::SetFolder(folder);
    game::PurchaseManager::Clear();
    // The frozen clock makes the first-run timers start from a known moment, so a step of one
    // millisecond is enough to pass the due time.
    engine::WallClock::Freeze(engine::WallClock::FromLocal(2025, 3, 1, 12, 0, 0));
    game::TimeManager::ClearCaches();
    game::LaunchManager::_IsGameLaunch = true;
    game::TimeManager::InitializeFirstRun();
    engine::WallClock::Advance(std::chrono::milliseconds(1)); // the free box of the first run is due

    auto katana = std::make_shared<game::WeaponData>();
    katana->id = "test_katana";
    katana->title = "Katana";
    katana->currencyData = {game::CurrencyData::CurrencyType::DIAMOND, 35};
    auto& box = engine::CreateGameObject("LuckyBoxManager")->AddComponent<game::LuckyBoxManager>();
    game::LuckyBoxReward prize;
    // The only entry carries the whole weight of 1, so a random value anywhere from 0 to 1 lands
    // on the katana.
    prize.probability = 1.0f;
    prize.arsenalReward = katana;
    box._commonRewards = {prize};

    ASSERT_TRUE(box.OpenBox(game::LuckyBoxManager::RollType::Common));
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("Title"), "Congratulations!");
    EXPECT_EQ(scene.TextOf("TextLine"), "You got Katana!");
    ASSERT_TRUE(scene.Click("PositiveButton"));
    EXPECT_EQ(scene.Find("DialogHyper"), nullptr);
    EXPECT_TRUE(katana->IsPurchased());

    // The purchase list, the time caches and the clock are reached through static calls and
    // outlive this scene, so they are reset for the next test in the process.
    game::PurchaseManager::Clear();
    game::TimeManager::ClearCaches();
    engine::WallClock::Reset();
    std::filesystem::remove_all(folder);
}
