#include "apps/quarrion/GameApp.h"

#include "apps/quarrion/HeadlessScript.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RealtimeDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/net/EmbeddedServer.h"
#include "engine/net/SessionRunner.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"
#include "engine/store/AppPaths.h"
#include "engine/store/KeyValueStore.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/session/ArenaRoom.h"
#include "game/session/ArenaSceneBuilder.h"

#include <SDL.h>
#include <cstdio>
#include <fmt/format.h>
#include <optional>

namespace quarrion {
namespace {

constexpr std::uint32_t kRoomCapacity = 10;

// Polls the session runner at the start of every frame, so its events come before the scripts run.
class SessionPump final : public engine::Subsystem {
public:
    explicit SessionPump(engine::net::SessionRunner& runner) : m_runner(runner) {}
    void OnFrameBegin() override { m_runner.Poll(); }

private:
    engine::net::SessionRunner& m_runner;
};

// Escape frees the mouse for other windows; a click in the game window captures it again.
class MouseCapture final : public engine::Subsystem {
public:
    explicit MouseCapture(engine::InputSubsystem& input) : m_input(input) { m_input.SetCursorLocked(true); }
    void OnFrameBegin() override {
        if (m_locked && engine::Input::GetKeyDown(engine::Key::Escape))
            SetLocked(false);
        else if (!m_locked && engine::Input::GetMouseButtonDown(engine::MouseButton::Left))
            SetLocked(true);
    }

private:
    void SetLocked(bool locked) {
        m_locked = locked;
        m_input.SetCursorLocked(locked);
    }
    engine::InputSubsystem& m_input;
    bool m_locked = true;
};

void Print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The nick asked for on the command line, else the profile's (a new guest nick on a first run).
std::string PlayerNick(const std::string& requested) {
    return requested.empty() ? game::PlayerManager::GetNick() : requested;
}

void DestroySceneObjects(engine::Engine& engine) {
    engine.Scenes().ForEachLoadedScene([](engine::Scene& scene) {
        for (engine::GameObject* root : scene.GetRootGameObjects())
            engine::Destroy(*root);
    });
    engine.FlushDestroyed();
}

} // namespace

int RunGame(const GameOptions& options) {
    engine::log::Level level = engine::log::Level::Warning;
    engine::log::ParseLevel(options.logLevel, level);
    engine::log::SetThreshold(level);

    engine::Engine engine;
    const auto paths = engine::AppPaths::FromEnvironment(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
    // One store for the whole game: the typed access of the game's services goes through it.
    auto store = std::make_shared<engine::KeyValueStore>(paths.StoreFile());
    game::PlayerPrefs::UseStore(store);
    game::PersistentData::Use(paths);
    game::GooglePlayGameManager::Open(paths);
    game::GooglePlayGameManager::Launch();
    const std::string nick = PlayerNick(options.nick);

    std::string error;
    auto arena = game::ArenaSceneBuilder::Load(options.arena, error);
    if (!arena) {
        std::fprintf(stderr, "quarrion: cannot load the arena: %s\n", error.c_str());
        return 1;
    }

    // A window unless asked not to; a screenshot needs one.
    std::unique_ptr<engine::Window> window;
    if (!options.headless || !options.screenshot.empty()) {
        engine::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.fullscreen = options.fullscreen;
        window = engine::Window::Create(settings);
        if (!window && !options.screenshot.empty()) {
            std::fputs("quarrion: --screenshot needs a display, and none could be opened\n", stderr);
            return 1;
        }
        if (!window)
            Print("No display could be opened: playing headless.");
    }
    const bool headless = window == nullptr;

    std::unique_ptr<engine::Renderer> renderer;
    if (window)
        renderer = engine::GlRenderer::Create(*window);
    if (!renderer)
        renderer = std::make_unique<engine::NullRenderer>();
    engine::RenderSubsystem render(engine, std::move(renderer));
    engine::PhysicsSystem physics(engine);
    // Sound on the sound card (or SDL's dummy driver without one); a headless run stays silent.
    engine::AudioSubsystem audio(engine, headless ? engine::AudioOutput::Null : engine::AudioOutput::Device);

    std::unique_ptr<engine::InputSource> source;
    if (headless)
        source = MakeHeadlessWalk(options.seconds, static_cast<int>(nick.size()));
    else
        source = std::make_unique<engine::SdlInputSource>();
    engine::InputSubsystem input(std::move(source));
    input.Attach(engine);
    std::optional<MouseCapture> capture;
    if (!headless && options.screenshot.empty()) {
        capture.emplace(input);
        engine.AddSubsystem(*capture);
    }

    // The session server: the one named, or our own on a free loopback port.
    std::unique_ptr<engine::net::EmbeddedServer> server;
    engine::net::StartGameArgs start;
    start.sessionName = options.session;
    start.properties = {{"GAME_MODE", std::int32_t{0}}, {"GAME_MAP", options.arena}};
    start.playerCount = kRoomCapacity;
    if (options.connect) {
        start.address = options.connect->host;
        start.port = options.connect->port;
    } else {
        server = engine::net::EmbeddedServer::Start(0, "127.0.0.1");
        if (!server) {
            std::fputs("quarrion: could not open a loopback port for the session server\n", stderr);
            return 1;
        }
        server->StartThread();
        start.address = "127.0.0.1";
        start.port = server->Port();
    }

    engine::net::SessionRunner runner;
    SessionPump pump(runner);
    engine.AddSubsystem(pump);

    game::ArenaSceneBuilder::Build(*arena);
    auto roomObject = engine::CreateGameObject("Room");
    auto& room = roomObject->AddComponent<game::ArenaRoom>();
    room.Init(runner, *arena, nick, headless ? game::ArenaRoom::Report(Print) : game::ArenaRoom::Report());
    if (headless)
        room.positionReportInterval = 1.0;

    int status = 0;
    if (headless)
        Print(fmt::format("Joining session '{}' at {}:{} as {} ...", start.sessionName, start.address,
                          start.port, nick));
    runner.StartGame(start, [&](const engine::net::StartGameResult& result) {
        if (result.ok)
            return;
        std::fprintf(stderr, "quarrion: could not join the session: %s\n", result.error.c_str());
        status = 1;
        engine.Quit();
    });

    engine::RealtimeDriver driver(engine);
    if (!options.screenshot.empty()) {
        render.RequestScreenshot(options.screenshot, static_cast<std::uint64_t>(options.frames));
        driver.RunFor(options.frames + 1, 120.0);
        const auto& shot = render.Screenshot();
        if (!shot || !shot->Succeeded()) {
            std::fprintf(stderr, "quarrion: the screenshot could not be written to %s\n",
                         options.screenshot.c_str());
            status = 1;
        }
    } else if (headless) {
        driver.SetTargetFrameRate(60);
        driver.RunFor(0, options.seconds);
        if (status == 0)
            for (const auto& line : room.DescribeCharacters())
                Print("final: " + line);
    } else {
        driver.Run();
    }

    // The scene goes first, while the session, physics and renderer its objects use are still there.
    runner.Shutdown();
    DestroySceneObjects(engine);
    engine.RemoveSubsystem(pump);
    if (capture)
        engine.RemoveSubsystem(*capture);
    if (server)
        server->Stop();
    if (!store->Flush())
        engine::log::Warning("game", "saved data could not be written");
    if (headless && status == 0)
        Print("Done.");
    return status;
}

} // namespace quarrion
