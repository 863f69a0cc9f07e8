// The runner loads the room's scene once it has joined: what the session delivers meanwhile waits
// for the scene, so copies are built into the new scene and calls to the room's objects are heard.

#include "NetTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"

#include <gtest/gtest.h>

using namespace nettest;
using namespace engine::net;
using namespace std::chrono_literals;

namespace nettest {

// Everything the joining peer saw, in order.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::string Text(std::span<const std::uint8_t> payload) {
    RpcArgsReader r(payload);
    return r.String();
}

// The room's controller, placed by the arena's scene.
struct RoomProbe : NetworkBehaviour {
    void Awake() override {
        GetGameObject().GetComponent<NetworkObject>()->SetRpcHandler(
            "RoomSceneManager", "ShowMessageRpc",
            [](const IncomingRpc& rpc) { Journal().push_back("room: " + Text(rpc.payload)); });
    }
    void Spawned() override {
        Journal().push_back("room bound, " +
                            std::to_string(Object()->Runner()->Session().HeldMessageCount()) + " waiting");
    }
};
QUARRION_REGISTER_COMPONENT(RoomProbe)

// On the copies of the other peer's objects.
struct CopyProbe : NetworkBehaviour {
    void Awake() override {
        GetGameObject().GetComponent<NetworkObject>()->SetRpcHandler(5, [this](const IncomingRpc& rpc) {
            Journal().push_back(Object()->TemplateName() + " hit: " + Text(rpc.payload));
        });
    }
    void Spawned() override {
        Journal().push_back("spawned " + Object()->TemplateName() + " in " +
                            GetGameObject().GetScene()->GetName());
    }
    void Despawned() override { Journal().push_back("despawned " + Object()->TemplateName()); }
};
QUARRION_REGISTER_COMPONENT(CopyProbe)

struct JournalListener : SessionListener {
    void OnPlayerJoined(SessionRunner&, PlayerId p) override {
        Journal().push_back("joined " + std::to_string(p));
    }
    void OnSceneLoadDone(SessionRunner&) override { Journal().push_back("scene loaded"); }
};

// Services the server and the peer already in the room at the start of each frame.
struct RoomPump : engine::Subsystem {
    SessionServer* server = nullptr;
    SessionRunner* peer = nullptr;
    void OnFrameBegin() override {
        server->Service();
        peer->Poll();
    }
};

// The peer already in the room greets every newcomer: a word to the room, a new object and a call
// on it, and the despawn of its old object.
struct Greeter : SessionListener {
    NetObjectId oldBall = kNoObject;
    void OnPlayerJoined(SessionRunner& runner, PlayerId p) override {
        if (p == runner.LocalPlayer())
            return;
        RpcArgsWriter hello;
        hello.String("hello");
        runner.SendRpc({SceneObjectNetworkId(1), 1, hello.Bytes(), RpcTarget::All()});
        NetObjectId rocket = runner.Spawn("Prefabs/Rocket", {}, kNoPlayer);
        RpcArgsWriter hit;
        hit.String("x");
        runner.SendRpc({rocket, 5, hit.Bytes(), RpcTarget::All()});
        runner.Despawn(oldBall);
    }
};

} // namespace nettest

namespace {

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        transport = hub.Listen();
        server = std::make_unique<SessionServer>(*transport);
        pump.server = server.get();
        pump.peer = &host;
        engine.AddSubsystem(pump);
        auto& scenes = engine.Scenes();
        scenes.RegisterScene("Lobby", [](engine::Scene& s) { s.CreateGameObject("LobbyMarker"); });
        arena = scenes.RegisterScene("Arena", [](engine::Scene& s) {
            auto& room = s.CreateGameObject("Room");
            room.AddComponent<NetworkObject>().sceneObjectId = 1;
            room.AddComponent<RoomProbe>();
        });
        scenes.LoadScene("Lobby");

        host.AddListener(&greeter);
        host.StartGame(Args(), [](const StartGameResult&) {});
        ASSERT_TRUE(RunUntil([&] { return host.IsRunning(); }));
        greeter.oldBall = host.Spawn("Prefabs/Ball", {}, kNoPlayer);
    }
    void TearDown() override { engine.RemoveSubsystem(pump); }

    StartGameArgs Args() {
        StartGameArgs args;
        args.sessionName = "Arena DeathMatch";
        args.playerCount = 4;
        args.hub = &hub;
        args.connectTimeout = 2s;
        return args;
    }

    engine::Handle<NetworkRunner> MakeRunner() {
        auto go = engine::CreateGameObject("Runner");
        auto& runner = go->AddComponent<NetworkRunner>();
        runner.DeclareRpc("RoomSceneManager", "ShowMessageRpc", 1);
        for (const char* name : {"Prefabs/Ball", "Prefabs/Rocket"})
            runner.RegisterTemplate(
                name, engine::Template::FromJson({
                          {"name", "Copy"},
                          {"components", {{{"type", "NetworkObject"}}, {{"type", "CopyProbe"}}}},
                      }));
        runner.AddListener(&journal);
        return runner.GetHandleAs<NetworkRunner>();
    }

    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        return PumpUntil([&] { driver.RunFrames(1); }, done, timeout);
    }

    JournalListener journal; // outlives the engine, whose end shuts the runners down
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
    InProcessHub hub;
    std::unique_ptr<InProcessTransport> transport;
    std::unique_ptr<SessionServer> server;
    RoomPump pump;
    SessionRunner host;
    Greeter greeter;
    int arena = -1;
};

} // namespace

TEST_F(SceneLoadTest, AJoinerGetsTheRoomsTrafficOnlyOnceItsSceneIsLoaded) {
    auto runner = MakeRunner();
    std::optional<StartGameResult> result;
    StartGameArgs args = Args();
    args.sceneBuildIndex = arena;
    runner->StartGame(args, [&](const StartGameResult& r) { result = r; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->ok) << result->error;
    ASSERT_TRUE(runner->IsLoadingScene());

    // Between two frames the host greets the newcomer and the server relays it all: it is waiting
    // for the joiner before the scene can be ready.
    ASSERT_TRUE(PumpUntil(
        [&] {
            server->Service();
            host.Poll();
        },
        [&] { return server->RelayedCalls() == 2; }));
    ASSERT_TRUE(RunUntil([&] { return Journal().size() >= 9; }));

    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"joined 1", "joined 2",  // at the join, as always
                                        "room bound, 5 waiting", // the replayed ball and the four greetings
                                        "scene loaded",          //
                                        "spawned Prefabs/Ball in Arena", "room: hello",
                                        "spawned Prefabs/Rocket in Arena", "Prefabs/Rocket hit: x",
                                        "despawned Prefabs/Ball"}));
    EXPECT_TRUE(runner) << "the runner's object is kept across the load";
    EXPECT_EQ(runner->GetGameObject().GetScene(), &engine.Scenes().KeptScene());
    EXPECT_EQ(engine::FindGameObject("LobbyMarker"), nullptr);
    EXPECT_FALSE(runner->IsLoadingScene());
    EXPECT_FALSE(runner->Session().IsDeliveryHeld());
    NetworkObject* room = runner->FindObject(SceneObjectNetworkId(1));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetGameObject().GetName(), "Room");
}

TEST_F(SceneLoadTest, AnUnknownSceneFailsTheStartWithoutSendingAnything) {
    auto runner = MakeRunner();
    std::optional<StartGameResult> result;
    StartGameArgs args = Args();
    args.sceneBuildIndex = 7;
    runner->StartGame(args, [&](const StartGameResult& r) { result = r; });
    EXPECT_FALSE(result) << "reported from the next frame's poll";
    driver.RunFrames(1);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->error, "unknown scene");
    driver.RunFrames(2);
    EXPECT_EQ(server->ConnectionCount(), 1u) << "only the host";
    EXPECT_EQ(host.ActivePlayers().size(), 1u);
}

TEST_F(SceneLoadTest, EndingTheSessionWhileTheSceneLoadsIsSafe) {
    // Shut down during the load: the scene still arrives, but nothing is bound or reported.
    auto runner = MakeRunner();
    StartGameArgs args = Args();
    args.sceneBuildIndex = arena;
    runner->StartGame(args, [](const StartGameResult&) {});
    ASSERT_TRUE(RunUntil([&] { return runner->IsLoadingScene(); }));
    runner->Shutdown();
    EXPECT_FALSE(runner->IsLoadingScene());
    ASSERT_TRUE(RunUntil([&] { return engine::FindGameObject("Room") != nullptr; }));
    driver.RunFrames(2);
    EXPECT_FALSE(engine::FindGameObject("Room")->GetComponent<NetworkObject>()->IsSpawned());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "scene loaded"), 0);

    // The runner's object destroyed during the load.
    auto second = MakeRunner();
    second->StartGame(args, [](const StartGameResult&) {});
    ASSERT_TRUE(RunUntil([&] { return second->IsLoadingScene(); }));
    engine::Destroy(second->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return !second && host.ActivePlayers().size() == 1; }));
    driver.RunFrames(4);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "scene loaded"), 0);
    EXPECT_TRUE(host.IsRunning());
}
