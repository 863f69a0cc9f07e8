#include "apps/quarrion/GameApp.h"

#include "apps/quarrion/HeadlessPlayer.h"
#include "apps/quarrion/RoomChoice.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/RealtimeDriver.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/net/EmbeddedServer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"
#include "engine/store/AppPaths.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/GameDataBase.h"
#include "game/hud/PlayerUI.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/scenes/GameScenes.h"
#include "game/session/FusionManager.h"

#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <optional>

namespace quarrion {
namespace {

// A headless run that hosts its own rooms needs no wall clock: it plays as fast as it can, but
// never longer than this in real time.
constexpr auto kHeadlessWallLimit = std::chrono::minutes(10);

void Print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Lines of a headless run carry the game time they happened at.
void PrintTimed(const std::string& line) {
    Print(fmt::format("[{:7.2f}s] {}", engine::Time::Get().UnscaledTime(), line));
}

} // namespace

int RunGame(const GameOptions& options) {
    engine::log::Level level = engine::log::Level::Warning;
    engine::log::ParseLevel(options.logLevel, level);
    engine::log::SetThreshold(level);

    const auto paths = engine::AppPaths::FromEnvironment(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
    if (auto problem = paths.CheckDataDir()) {
        std::fprintf(stderr, "quarrion: the data folder %s cannot be used: %s\n", paths.DataDir().c_str(),
                     problem->c_str());
        return 1;
    }

    engine::Engine engine;
    const auto problems = game::GameScenes::Register(engine);
    if (!problems.empty()) {
        std::fprintf(stderr, "quarrion: the game's scenes cannot be built: %s\n", problems.front().c_str());
        return 1;
    }
    const RoomChoice choice = ResolveRoomChoice(engine.Scenes(), options.map, options.mode);
    if (!choice.Ok()) {
        std::fprintf(stderr, "quarrion: %s\n", choice.error.c_str());
        return 2;
    }
    // One store for the whole game: the typed access of the game's services goes through it.
    auto store = std::make_shared<engine::KeyValueStore>(paths.StoreFile());
    game::PlayerPrefs::UseStore(store);
    game::PersistentData::Use(paths);
    game::GooglePlayGameManager::Open(paths);
    if (!options.nick.empty())
        game::PlayerManager::SetNick(options.nick);
    if (options.matchTime)
        for (const auto& mode : game::GameDataBase::Instance().modeDataList)
            if (mode && mode->type != game::ModeData::ModeType::FreePlay)
                mode->matchTime = *options.matchTime;

    // A window unless asked not to; a screenshot may be taken in a window nobody sees.
    std::unique_ptr<engine::Window> window;
    bool headless = options.headless && options.screenshot.empty();
    if (!headless) {
        engine::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.fullscreen = options.fullscreen;
        settings.allowOffscreen = !options.screenshot.empty();
        window = engine::Window::Create(settings);
        if (!window && !options.screenshot.empty()) {
            std::fputs("quarrion: --screenshot needs a display, and none could be opened\n", stderr);
            return 1;
        }
        if (!window) {
            Print("No display could be opened: playing headless.");
            headless = true;
        }
    }

    std::unique_ptr<engine::Renderer> renderer;
    if (window)
        renderer = engine::GlRenderer::Create(*window);
    if (!renderer)
        renderer = std::make_unique<engine::NullRenderer>(glm::ivec2(options.width, options.height));
    engine::RenderSubsystem render(engine, std::move(renderer));
    engine::PhysicsSystem physics(engine);
    // Sound on the sound card (or SDL's dummy driver without one); a headless run stays silent.
    engine::AudioSubsystem audio(engine, headless ? engine::AudioOutput::Null : engine::AudioOutput::Device);

    // The scripted player plays a headless run, and one that only shows its frame N in a window.
    const bool scripted = headless || options.headless;
    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::InputSource> source;
    if (scripted) {
        auto hands = std::make_unique<engine::ScriptedInputSource>();
        script = hands.get();
        source = std::move(hands);
    } else {
        source = std::make_unique<engine::SdlInputSource>();
    }
    engine::InputSubsystem input(std::move(source));
    input.Attach(engine);
    engine::UiSubsystem ui(engine, &render);

    // The session server: the one named, or our own on a free loopback port.
    std::unique_ptr<engine::net::EmbeddedServer> server;
    game::SessionEndpoint endpoint;
    if (options.connect) {
        endpoint.address = options.connect->host;
        endpoint.port = options.connect->port;
    } else {
        server = engine::net::EmbeddedServer::Start(0, "127.0.0.1");
        if (!server) {
            std::fputs("quarrion: could not open a loopback port for the session server\n", stderr);
            return 1;
        }
        server->StartThread();
        endpoint.address = "127.0.0.1";
        endpoint.port = server->Port();
    }
    game::FusionManager::Endpoint() = endpoint;

    HeadlessPlayer* player = nullptr;
    if (scripted) {
        game::PlayerUI::SetReport(PrintTimed);
        auto object = engine::CreateGameObject("HeadlessPlayer");
        engine::DontDestroyOnLoad(*object);
        player = &object->AddComponent<HeadlessPlayer>();
        player->script = script;
        player->report = PrintTimed;
        player->map = choice.map;
        player->mode = choice.mode;
        player->roomSeconds = options.seconds;
        player->walkVariant = static_cast<int>(game::PlayerManager::GetNick().size());
    }

    engine.Scenes().LoadScene(0);

    int status = 0;
    if (!options.screenshot.empty()) {
        engine::RealtimeDriver driver(engine);
        render.RequestScreenshot(options.screenshot, static_cast<std::uint64_t>(options.frames));
        driver.RunFor(options.frames + 1, 120.0);
        const auto& shot = render.Screenshot();
        if (!shot || !shot->Succeeded()) {
            std::fprintf(stderr, "quarrion: the screenshot could not be written to %s\n",
                         options.screenshot.c_str());
            status = 1;
        }
    } else if (headless && !options.connect) {
        // Nobody else shares these rooms: the game's clock runs as fast as the machine allows.
        engine::HeadlessDriver driver(engine, 1.0 / 60.0);
        const auto deadline = std::chrono::steady_clock::now() + kHeadlessWallLimit;
        while (!player->Finished() && !engine.QuitRequested() && std::chrono::steady_clock::now() < deadline)
            driver.RunFrames(1);
        status = player->Finished() ? player->Status() : 1;
        if (!player->Finished())
            Print("Failed: the run took too long");
    } else {
        engine::RealtimeDriver driver(engine);
        if (headless)
            driver.SetTargetFrameRate(60);
        driver.Run();
        if (player != nullptr)
            status = player->Finished() ? player->Status() : 1;
    }

    // The scenes go first, while the session, physics and renderer their objects use are still there.
    game::PlayerUI::SetReport({});
    engine.Scenes().UnloadAll();
    engine.FlushDestroyed();
    if (server)
        server->Stop();
    if (!store->Flush())
        engine::log::Warning("game", "saved data could not be written");
    if (headless && status == 0)
        Print("Done.");
    return status;
}

} // namespace quarrion
