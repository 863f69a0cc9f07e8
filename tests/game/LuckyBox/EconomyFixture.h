#pragma once
// A fresh profile (RewardsTest: in-memory store, first-run timers, a running headless engine) with
// an empty owned-item list, a save folder of its own for the purchases file and English texts.
// Items() makes catalogue-like weapons for pools and offers.

#include "engine/core/GameObject.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/data/WeaponData.h"
#include "game/persistence/PersistentData.h"
#include "tests/game/Manager/RewardsFixture.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class EconomyTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarrion-economy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_ / "save");
        game::PersistentData::SetFolder(folder_ / "save");
        game::PurchaseManager::Clear();
        game::LocalizationManager::SetLanguage("English");
    }
    void TearDown() override {
        game::PurchaseManager::Clear();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        RewardsTest::TearDown();
    }

    // A locked weapon; its title should be a translated key ("Ranger AR") where a text shows it.
    static std::shared_ptr<game::WeaponData> Weapon(const std::string& id, const std::string& title,
                                                    game::Currency price) {
        auto weapon = std::make_shared<game::WeaponData>();
        weapon->id = id;
        weapon->title = title;
        weapon->isLocked = true;
        weapon->currencyData = price;
        weapon->icon = engine::ResourceRef{"Sprites/Icons/" + id};
        weapon->texture = engine::ResourceRef{"Textures/Items/" + id};
        return weapon;
    }

    template <class T> static T* Spawn(const std::string& name) {
        return &engine::CreateGameObject(name)->AddComponent<T>();
    }

    std::filesystem::path folder_;
};
