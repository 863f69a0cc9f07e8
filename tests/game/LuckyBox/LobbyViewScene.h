#pragma once
// The dialog test scene (interface, scripted player, collector, dialogs) as a lobby with a fresh
// profile: the wall clock frozen just after a first run (every timer due), an empty owned-item list
// with a save folder of its own, and a helper that places an interface template under the canvas.

#include "engine/core/Template.h"
#include "engine/platform/WallClock.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/persistence/PersistentData.h"
#include "game/ui/LuckyBoxUiComponents.h"
#include "game/ui/OffersUiComponents.h"
#include "tests/game/ui/DialogScene.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

// The profile's save folder and clock, set up before the scene and put back only after the scene
// and every object in it are gone (objects may still save while they go).
class LobbyProfile {
public:
    LobbyProfile() {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("quarrion-lobby-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        game::PersistentData::SetFolder(folder);
        game::PurchaseManager::Clear();
    }
    ~LobbyProfile() {
        game::PurchaseManager::Clear();
        game::TimeManager::ClearCaches();
        engine::WallClock::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    LobbyProfile(const LobbyProfile&) = delete;
    LobbyProfile& operator=(const LobbyProfile&) = delete;

    std::filesystem::path folder;
};

class LobbyViewScene : public LobbyProfile, public uitest::DialogScene {
public:
    explicit LobbyViewScene(glm::ivec2 screen = {1280, 720},
                            std::unique_ptr<engine::Renderer> renderer = nullptr)
        : uitest::DialogScene(screen, std::move(renderer)) {
        game::LuckyBoxUiComponents::Register();
        game::OffersUiComponents::Register();
        // The scene's fresh store gets the first run's timers.
        engine::WallClock::Freeze(engine::WallClock::FromLocal(2025, 3, 1, 12, 0, 0));
        game::TimeManager::ClearCaches();
        game::LaunchManager::_IsGameLaunch = true;
        game::TimeManager::InitializeFirstRun();
        engine::WallClock::Advance(std::chrono::milliseconds(1));
    }

    engine::GameObject* Place(const std::string& templateName) {
        const auto source = engine::Template::Load(templateName);
        return source ? engine::Instantiate(*source, &canvas->GetTransform()).Get() : nullptr;
    }
    // Runs frames until the condition holds (at most the given seconds of game time).
    template <class Condition> bool RunUntil(Condition condition, double seconds = 30.0) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (condition())
                return true;
            driver.RunFrames(1);
        }
        return condition();
    }
};
