// One frame of a room with the local character walking: the Quarry map scene with its chunk
// colliders, the match, the roster and the interface, physics, scripted input and the null
// renderer, over the in-process transport - what a headless match runs per frame.
#include "apps/quarrion/HeadlessScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/net/InProcessHub.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/SessionServer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/data/GameDataBase.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/scenes/GameScenes.h"
#include "game/session/FusionManager.h"
#include "game/session/RoomPlayersManager.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times single frames of a running match, with the session server serviced from the same frame
// loop as the client. The pump does this at the start of each engine frame, so stepping the engine
// moves both ends of the connection. The benchmark wires up subsystems and scenes, points the
// shared endpoint at its hub, joins a room and steps frames while it waits for the local player to
// enter the roster, all before timing. The server pointer must be set before the pump is added to
// the engine.
struct ServerPump : engine::Subsystem {
    engine::net::SessionServer* server = nullptr;
    void OnFrameBegin() override { server->Service(); }
};

void BM_RoomHeadlessFrame(benchmark::State& state) {
    // An in-memory store keeps the run independent of saved preferences on disk.
    game::PlayerPrefs::UseStore(std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
    engine::Engine engine;
    engine::RenderSubsystem render(engine, std::make_unique<engine::NullRenderer>(glm::ivec2(1280, 720)));
    engine::PhysicsSystem physics(engine);
    auto script = std::make_unique<engine::ScriptedInputSource>();
    // The script has to be filled before it is moved into the input subsystem below.
    quarrion::AddHeadlessWalk(*script, 0.0, 3600.0, 1);
    engine::InputSubsystem input(std::move(script));
    input.Attach(engine);
    engine::UiSubsystem ui(engine, &render);
    engine::net::InProcessHub hub;
    auto transport = hub.Listen();
    engine::net::SessionServer server(*transport);
    ServerPump pump;
    pump.server = &server;
    engine.AddSubsystem(pump);
    engine.Scenes().RegisterScene(game::GameScenes::kStartScene, [](engine::Scene&) {});
    engine.Scenes().RegisterScene(game::GameScenes::kLobbyScene, [](engine::Scene&) {});
    engine.Scenes().RegisterScene("Quarry", {});
    game::GameScenes::RegisterMaps(engine);
    engine.Scenes().LoadScene(0);
    // JoinRoom needs this to find the in-process server, so it is set beforehand.
    game::FusionManager::Endpoint().hub = &hub;

    std::shared_ptr<game::MapData> map;
    for (const auto& m : game::GameDataBase::Instance().mapsDataList)
        if (m && m->mapName == "Quarry")
            map = m;
    auto mode = game::GameDataBase::Instance().FindMode(game::ModeData::ModeType::FreePlay);
    game::FusionManager::CurrentMapData = map;
    game::FusionManager::SetCurrentModeData(mode);
    game::FusionManager::Instance()->JoinRoom(*map, *mode, [](const engine::net::StartGameResult&) {});
    engine::HeadlessDriver driver(engine);
    // Joining takes a number of frames, so the roster is polled after each one, for 600 at most;
    // it may not exist yet, hence the null check.
    for (int i = 0; i < 600; ++i) {
        driver.RunFrames(1);
        auto* roster = game::RoomPlayersManager::Existing();
        if (roster != nullptr && roster->Self() != nullptr)
            break;
    }
    driver.RunFrames(60); // settle: the character on the ground
    for (auto _ : state)
        driver.RunFrames(1);
    // One item is one frame, so the reported items per second are frames per second.
    state.SetItemsProcessed(state.iterations());
    // The library may call this function several times to settle the iteration count, so shared
    // state is put back. The room and scenes go while the server is still pumped; then the pump, a
    // local, is taken out of the engine, and the endpoint drops its pointer to the local hub.
    game::FusionManager::Instance()->LeaveRoom();
    engine.Scenes().UnloadAll();
    engine.FlushDestroyed();
    engine.RemoveSubsystem(pump);
    game::FusionManager::Endpoint() = {};
    game::PlayerPrefs::UseStore(nullptr);
}
BENCHMARK(BM_RoomHeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
