// The scene flow's two waits, as a player lives them, printed as figures (min, median, max):
//
// 1. From the start of the `quarrion` process to the lobby's first frame, consent already given, in
//    a window (run it under a display: scripts/with-display.sh). The program is started for real and
//    the moment its log says "the lobby's first frame" is taken; the loading bar's one second is in it.
// 2. From the join of a room to the local character spawned in it: the map scene loaded with its
//    arena, over a session server on loopback ENet, in this process.
//
//   build/release/bench/session/scene_flow_figures [GAME_BINARY] [RUNS]
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/net/EmbeddedServer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/data/GameDataBase.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/scenes/GameScenes.h"
#include "game/session/FusionManager.h"
#include "game/session/RoomPlayersManager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void PrintFigures(const char* what, std::vector<double> ms, double target) {
    if (ms.empty()) {
        std::printf("%s: no figures\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: min %.0f ms, median %.0f ms, max %.0f ms over %zu runs (target %.0f ms)\n", what,
                ms.front(), ms[ms.size() / 2], ms.back(), ms.size(), target);
}

// Runs the program to the line `marker` on its standard error; the milliseconds from the fork, or
// a negative number when the line never came.
double TimeToLine(const std::string& program, const std::vector<std::string>& args,
                  const std::string& marker) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1.0;
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string seen;
    double result = -1.0;
    const auto deadline = started + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0)
            continue;
        std::array<char, 4096> buffer{};
        const ssize_t n = read(pipeFds[0], buffer.data(), buffer.size());
        if (n <= 0)
            break;
        seen.append(buffer.data(), static_cast<std::size_t>(n));
        if (seen.find(marker) != std::string::npos) {
            result = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            break;
        }
    }
    kill(pid, SIGTERM);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

std::vector<double> StartupFigures(const std::string& game, int runs) {
    const auto data =
        std::filesystem::temp_directory_path() / ("quarrion-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    // Consent first, as a player who has played before.
    const std::string consent =
        game + " --headless --mode FreePlay --seconds 0.2 --data-dir " + data.string() + " > /dev/null 2>&1";
    if (std::system(consent.c_str()) != 0) {
        std::printf("the game did not run: %s\n", consent.c_str());
        return {};
    }
    std::vector<double> figures;
    for (int i = 0; i < runs; ++i) {
        const double ms =
            TimeToLine(game, {"--data-dir", data.string(), "--log-level", "info"}, "the lobby's first frame");
        if (ms < 0.0) {
            std::printf("run %d: the lobby never showed (is there a display?)\n", i);
            break;
        }
        figures.push_back(ms);
    }
    std::filesystem::remove_all(data);
    return figures;
}

std::vector<double> JoinFigures(int runs) {
    const auto data = std::filesystem::temp_directory_path() / ("quarrion-join-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    game::PersistentData::SetFolder(data);
    auto store = std::make_shared<engine::KeyValueStore>(data / "prefs.sqlite");
    game::PlayerPrefs::UseStore(store);

    engine::Engine engine;
    engine::RenderSubsystem render(engine, std::make_unique<engine::NullRenderer>(glm::ivec2(1280, 720)));
    engine::PhysicsSystem physics(engine);
    engine::InputSubsystem input(std::make_unique<engine::ScriptedInputSource>());
    input.Attach(engine);
    engine::UiSubsystem ui(engine, &render);
    auto server = engine::net::EmbeddedServer::Start(0, "127.0.0.1");
    server->StartThread();
    game::FusionManager::Endpoint().address = "127.0.0.1";
    game::FusionManager::Endpoint().port = server->Port();
    engine.Scenes().RegisterScene(game::GameScenes::kStartScene, [](engine::Scene&) {});
    engine.Scenes().RegisterScene(game::GameScenes::kLobbyScene, [](engine::Scene&) {});
    engine.Scenes().RegisterScene("Quarry", {});
    game::GameScenes::RegisterMaps(engine);
    engine.Scenes().LoadScene(0);

    std::shared_ptr<game::MapData> map;
    for (const auto& m : game::GameDataBase::Instance().mapsDataList)
        if (m && m->mapName == "Quarry")
            map = m;
    auto mode = game::GameDataBase::Instance().FindMode(game::ModeData::ModeType::DeathMatch);

    // Frames at a real 60 per second, as the game runs them.
    auto frame = [&engine] {
        engine.Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    };
    std::vector<double> figures;
    for (int i = 0; i < runs + 1; ++i) {
        game::FusionManager::CurrentMapData = map;
        game::FusionManager::SetCurrentModeData(mode);
        const auto started = Clock::now();
        game::FusionManager::Instance()->JoinRoom(*map, *mode, [](const engine::net::StartGameResult&) {});
        const auto deadline = started + std::chrono::seconds(10);
        bool spawned = false;
        while (Clock::now() < deadline && !spawned) {
            frame();
            auto* roster = game::RoomPlayersManager::Existing();
            auto* self = roster != nullptr ? roster->Self() : nullptr;
            spawned = self != nullptr && static_cast<bool>(self->baseEntity);
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (i > 0) // the first one also reads the arena and the block definitions from disk
            figures.push_back(spawned ? ms : -1.0);
        game::FusionManager::Instance()->LeaveRoom();
        engine.Scenes().LoadScene(0);
        for (int k = 0; k < 10; ++k)
            frame();
    }
    engine.Scenes().UnloadAll();
    engine.FlushDestroyed();
    server->Stop();
    game::PlayerPrefs::UseStore(nullptr);
    std::filesystem::remove_all(data);
    std::erase_if(figures, [](double ms) { return ms < 0.0; });
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    const std::string game = argc > 1 ? argv[1] : QUARRION_GAME_BINARY;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (std::getenv("DISPLAY") != nullptr)
        PrintFigures("process start to the lobby's first frame", StartupFigures(game, runs), 1300.0);
    else
        std::printf("process start to the lobby's first frame: needs a display (scripts/with-display.sh)\n");
    PrintFigures("join to the local character spawned (loopback)", JoinFigures(runs * 4), 300.0);
    return 0;
}
