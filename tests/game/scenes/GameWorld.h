#pragma once
// The whole game in one process, as the program runs it: the start scene, the lobby and the map
// scenes of the build list, the engine with physics, a renderer (the null one, or a given one), a
// scripted player, the interface, a profile in a store of its own, and a session server on the
// in-process transport that the lobby's battle button joins. A "restart" is a new world over the
// same store, as when the program starts again.
//
// The player clicks buttons found by their names, as a player finds them on the screen.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/net/InProcessHub.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/SessionServer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/GameServices.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSubsystem.h"
#include "engine/ui/UiTestDriver.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/hud/PlayerUI.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/scenes/GameScenes.h"
#include "game/session/FusionManager.h"
#include "game/session/LobbySceneManager.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace scenestest {

// Services the session server at the start of every frame.
struct ServerPump : engine::Subsystem {
    engine::net::SessionServer* server = nullptr;
    void OnFrameBegin() override {
        if (server != nullptr)
            server->Service();
    }
};

class GameWorld {
public:
    GameWorld(std::shared_ptr<engine::KeyValueStore> profile, std::unique_ptr<engine::Renderer> renderer,
              glm::ivec2 screen)
        : store(std::move(profile)) {
        // A new run: nothing cached from an earlier one.
        game::PlayerPrefs::UseStore(store);
        game::TimeManager::ClearCaches();
        game::LaunchManager::_IsGameLaunch = true;
        game::LocalizationManager::Reset();
        game::FusionManager::ClearCurrentRoom();
        game::GooglePlayGameManager::ResetLaunch();
        if (!renderer)
            renderer = std::make_unique<engine::NullRenderer>(screen);
        render = std::make_unique<engine::RenderSubsystem>(engine, std::move(renderer));
        physics = std::make_unique<engine::PhysicsSystem>(engine);
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input = std::make_unique<engine::InputSubsystem>(std::move(source));
        input->Attach(engine);
        ui = std::make_unique<engine::UiSubsystem>(engine, render.get());
        player = std::make_unique<engine::UiTestDriver>(driver, *script);

        serverTransport = hub.Listen();
        server = std::make_unique<engine::net::SessionServer>(*serverTransport);
        pump.server = server.get();
        engine.AddSubsystem(pump);
        game::FusionManager::Endpoint() = game::SessionEndpoint{};
        game::FusionManager::Endpoint().hub = &hub;
        game::PlayerUI::SetReport([this](const std::string& line) { hudLines.push_back(line); });
        EXPECT_TRUE(game::GameScenes::Register(engine).empty());
        engine.Scenes().LoadScene(0);
    }
    ~GameWorld() {
        game::PlayerUI::SetReport({});
        engine.Scenes().UnloadAll();
        engine.FlushDestroyed();
        engine.RemoveSubsystem(pump);
        game::FusionManager::Endpoint() = game::SessionEndpoint{};
        game::FusionManager::ClearCurrentRoom();
        player.reset();
        ui.reset();
        input.reset();
        physics.reset();
        render.reset();
        game::LocalizationManager::Reset();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Frames on the virtual clock until `done` (the network's real clock moves on too).
    bool RunUntil(const std::function<bool()>& done, double maxGameSeconds = 20.0) {
        const double deadline = engine::Time::Get().CurrentTime() + maxGameSeconds;
        const auto wallDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (engine::Time::Get().CurrentTime() > deadline ||
                std::chrono::steady_clock::now() > wallDeadline)
                return false;
            driver.RunFrames(1);
        }
        return true;
    }
    void Frames(int n) { driver.RunFrames(n); }

    // The active object of that name anywhere in the loaded scenes, or null.
    engine::GameObject* Find(std::string_view name) {
        engine::GameObject* found = nullptr;
        engine.Scenes().ForEachLoadedScene([&](engine::Scene& scene) {
            for (const auto& object : scene.Objects())
                if (found == nullptr && object->GetName() == name && object->ActiveInHierarchy())
                    found = object.get();
        });
        return found;
    }
    // Presses and releases on the named widget as a player; false when it is not on screen.
    bool Click(std::string_view name) {
        driver.RunFrames(1);
        engine::GameObject* object = Find(name);
        auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
        return rect != nullptr && player->Click(*rect);
    }
    bool Click(engine::Component& widget) {
        driver.RunFrames(1);
        auto* rect = widget.GetGameObject().GetComponent<engine::RectTransform>();
        return rect != nullptr && widget.GetGameObject().ActiveInHierarchy() && player->Click(*rect);
    }
    void TapKey(engine::Key key) { player->TapKey(key); }

    bool InLobby() {
        auto* lobby = game::LobbySceneManager::Existing();
        return lobby != nullptr && lobby->HasStarted() &&
               engine.Scenes().GetActiveScene().GetName() == "LobbyScene";
    }
    bool InRoom() {
        auto* roster = game::RoomPlayersManager::Existing();
        return roster != nullptr && roster->Self() != nullptr && roster->Self()->baseEntity;
    }
    template <class T> T* Visible() {
        T* view = engine::FindFirstObjectOfType<T>(false);
        return view != nullptr && view->GetGameObject().ActiveInHierarchy() ? view : nullptr;
    }

    std::shared_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    engine::HeadlessDriver driver{engine, 1.0 / 60.0};
    std::unique_ptr<engine::RenderSubsystem> render;
    std::unique_ptr<engine::PhysicsSystem> physics;
    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::InputSubsystem> input;
    std::unique_ptr<engine::UiSubsystem> ui;
    std::unique_ptr<engine::UiTestDriver> player;
    engine::net::InProcessHub hub;
    std::unique_ptr<engine::net::InProcessTransport> serverTransport;
    std::unique_ptr<engine::net::SessionServer> server;
    ServerPump pump;
    std::vector<std::string> hudLines;
};

// A profile of its own per test, in a data folder of its own.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarrion-scenes-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        game::PersistentData::SetFolder(folder_);
        store_ = std::make_shared<engine::KeyValueStore>(folder_ / "prefs.sqlite");
        services_ = std::shared_ptr<engine::GameServices>(engine::GameServices::InMemory());
        game::GooglePlayGameManager::UseService(services_);
    }
    void TearDown() override {
        world.reset();
        game::GooglePlayGameManager::UseService(nullptr);
        game::PlayerPrefs::UseStore(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    // Starts the program (again): a new world over the same profile.
    GameWorld& Start(std::unique_ptr<engine::Renderer> renderer = nullptr, glm::ivec2 screen = {1280, 720}) {
        world.reset();
        world = std::make_unique<GameWorld>(store_, std::move(renderer), screen);
        return *world;
    }

    std::filesystem::path folder_;
    std::shared_ptr<engine::KeyValueStore> store_;
    std::shared_ptr<engine::GameServices> services_;
    std::unique_ptr<GameWorld> world;
};

} // namespace scenestest
