// Shared scene objects: two runners in one engine (two peers of one session) spawn, replicate,
// call and despawn objects built from a template.

#include "engine/net/NetworkRunner.h"

#include "NetTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"

#include <gtest/gtest.h>

using namespace nettest;
using namespace engine::net;
using namespace std::chrono_literals;

namespace nettest {

struct Probe : NetworkBehaviour {
    std::vector<std::string> events;
    std::vector<std::pair<PlayerId, std::string>> hits;
    void Awake() override {
        // Registered before the object has an id: the handler must still be found later.
        GetGameObject().GetComponent<NetworkObject>()->SetRpcHandler(5, [this](const IncomingRpc& rpc) {
            RpcArgsReader r(rpc.payload);
            hits.emplace_back(rpc.sender, r.String());
        });
    }
    void Spawned() override { events.push_back(HasStateAuthority() ? "spawned owner" : "spawned proxy"); }
    void Despawned() override { events.push_back("despawned"); }
};
QUARRION_REGISTER_COMPONENT(Probe)

// Services the in-process server at the start of each frame, before the runners poll.
struct ServerPump : engine::Subsystem {
    SessionServer* server = nullptr;
    void OnFrameBegin() override { server->Service(); }
};

} // namespace nettest

namespace {

class NetworkRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport = hub.Listen();
        server = std::make_unique<SessionServer>(*transport);
        pump.server = server.get();
        engine.AddSubsystem(pump);
        a = MakeRunner("RunnerA");
        b = MakeRunner("RunnerB");
    }
    void TearDown() override { engine.RemoveSubsystem(pump); }

    engine::Handle<NetworkRunner> MakeRunner(const std::string& name) {
        auto go = engine::CreateGameObject(name);
        auto& runner = go->AddComponent<NetworkRunner>();
        runner.RegisterTemplate(
            "Prefabs/Ball",
            engine::Template::FromJson({
                {"name", "Ball"},
                {"components",
                 {{{"type", "NetworkObject"}}, {{"type", "NetworkTransform"}}, {{"type", "Probe"}}}},
            }));
        runner.DeclareRpc("HitRpc", 5);
        StartGameArgs args;
        args.sessionName = "Arena";
        args.playerCount = 4;
        args.hub = &hub;
        runner.StartGame(args, [](const StartGameResult&) {});
        auto handle = runner.GetHandleAs<NetworkRunner>();
        EXPECT_TRUE(RunUntil([&] { return handle->IsRunning(); }));
        return handle;
    }

    // Frames on the virtual clock, while the network's real clock moves on too.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        return PumpUntil([&] { driver.RunFrames(1); }, done, timeout);
    }

    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
    InProcessHub hub;
    std::unique_ptr<InProcessTransport> transport;
    std::unique_ptr<SessionServer> server;
    ServerPump pump;
    engine::Handle<NetworkRunner> a, b;
};

} // namespace

TEST_F(NetworkRunnerTest, SpawnedTemplateIsBuiltOnEveryPeerWithItsAuthorities) {
    bool hookSawId = false, hookBeforeOthers = false;
    auto ball = a->Spawn("Prefabs/Ball", {1, 2, 3}, glm::quat(1, 0, 0, 0), a->LocalPlayer(),
                         [&](engine::GameObject& go, NetworkObject& no) {
                             hookSawId = no.IsSpawned() && no.HasStateAuthority();
                             hookBeforeOthers = b->FindObject(no.NetworkId()) == nullptr;
                             go.GetTransform().SetPosition({4, 5, 6}); // the announced pose is the hook's
                         });
    ASSERT_TRUE(ball);
    EXPECT_TRUE(hookSawId);
    EXPECT_TRUE(hookBeforeOthers);
    NetworkObject& mine = *ball->GetComponent<NetworkObject>();
    EXPECT_TRUE(mine.HasStateAuthority());
    EXPECT_TRUE(mine.HasInputAuthority());

    ASSERT_TRUE(RunUntil([&] { return b->FindObject(mine.NetworkId()) != nullptr; }));
    NetworkObject& copy = *b->FindObject(mine.NetworkId());
    EXPECT_NE(&copy, &mine);
    EXPECT_FALSE(copy.HasStateAuthority());
    EXPECT_FALSE(copy.HasInputAuthority());
    EXPECT_EQ(copy.InputAuthority(), a->LocalPlayer());
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(4, 5, 6));
    EXPECT_EQ(ball->GetComponent<Probe>()->events, std::vector<std::string>{"spawned owner"});
    EXPECT_EQ(copy.GetGameObject().GetComponent<Probe>()->events, std::vector<std::string>{"spawned proxy"});

    // The owner moves it; the copy follows through the interpolation.
    ball->GetTransform().SetPosition({10, 0, 0});
    EXPECT_TRUE(
        RunUntil([&] { return glm::distance(copy.GetTransform().Position(), glm::vec3(10, 0, 0)) < 1e-3f; }));

    // A call by name, local: runs on the owner at once and on the copy when it arrives.
    RpcArgsWriter w;
    w.String("head");
    EXPECT_EQ(mine.SendRpc("HitRpc", w.Bytes(), RpcTarget::All(), true), RpcResult::SentAndRanLocally);
    Probe& copyProbe = *copy.GetGameObject().GetComponent<Probe>();
    ASSERT_TRUE(RunUntil([&] { return !copyProbe.hits.empty(); }));
    EXPECT_EQ(copyProbe.hits[0], std::make_pair(a->LocalPlayer(), std::string("head")));
    EXPECT_EQ(ball->GetComponent<Probe>()->hits.size(), 1u);

    // Only the owner despawns; the copy is destroyed on the other peer.
    EXPECT_FALSE(b->Despawn(copy));
    auto copyHandle = copy.GetGameObject().GetHandle();
    EXPECT_TRUE(a->Despawn(mine));
    ASSERT_TRUE(RunUntil([&] { return !copyHandle; }));
    EXPECT_FALSE(ball);
}

TEST_F(NetworkRunnerTest, DestroyingARunnerEndsItsSessionAndItsObjectsGoEverywhere) {
    auto ball = b->Spawn("Prefabs/Ball", {}, glm::quat(1, 0, 0, 0), kNoPlayer);
    ASSERT_TRUE(ball);
    NetObjectId id = ball->GetComponent<NetworkObject>()->NetworkId();
    ASSERT_TRUE(RunUntil([&] { return a->FindObject(id) != nullptr; }));
    auto copy = a->FindObject(id)->GetGameObject().GetHandle();

    engine::Destroy(b->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return !copy && a->Session().ActivePlayers().size() == 1; }));
    EXPECT_FALSE(ball) << "the leaving peer's own objects go with its session";
    EXPECT_TRUE(a->IsMasterClient());
    EXPECT_FALSE(a->Spawn("Prefabs/Unknown", {}, glm::quat(1, 0, 0, 0), kNoPlayer)) << "unknown template";
}
