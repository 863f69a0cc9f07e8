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

// Sits on the Ball template and records its lifecycle events as text and its calls with their
// sender. The tests compare the whole `events` list, so an extra or repeated callback fails them
// as surely as a missing one.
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
    // Authority must be settled before Spawned() runs, since the text recorded here is what tells
    // the owner's object from a proxy.
    void Spawned() override { events.push_back(HasStateAuthority() ? "spawned owner" : "spawned proxy"); }
    void Despawned() override { events.push_back("despawned"); }
    void StateAuthorityChanged() override {
        events.push_back(HasStateAuthority() ? "authority here" : "authority elsewhere");
    }
};
// Registration is what lets a template name the component by its type string, as the Ball template
// does with "Probe".
QUARRION_REGISTER_COMPONENT(Probe)

// Hears the two calls named "ShowMessageRpc" (the room's and the character's), by name, set in
// Awake before the object is bound; records what reached which.
struct Messenger : NetworkBehaviour {
    // One line per call: kind, number, sender and text, as in "RoomSceneManager 1 from 1: to the
    // room".
    std::vector<std::string> heard;
    std::vector<std::string> events;
    void Awake() override {
        auto& object = *GetGameObject().GetComponent<NetworkObject>();
        for (const char* kind : {"RoomSceneManager", "PlayerCharacterEntity"}) {
            // The handler keeps its own std::string of the kind, which also makes `kind + " "` a
            // concatenation; two plain char pointers cannot be added.
            object.SetRpcHandler(kind, "ShowMessageRpc",
                                 [this, kind = std::string(kind)](const IncomingRpc& rpc) {
                                     RpcArgsReader r(rpc.payload);
                                     heard.push_back(kind + " " + std::to_string(rpc.rpcId) + " from " +
                                                     std::to_string(rpc.sender) + ": " + r.String());
                                 });
        }
    }
    void Spawned() override { events.push_back("spawned"); }
    void Despawned() override { events.push_back("despawned"); }
};
QUARRION_REGISTER_COMPONENT(Messenger)

// Reads the nick and team announced with its spawn.
struct Badge : NetworkBehaviour {
    std::string nick;
    // -1 is a value no test sends, so a badge that has not read its payload cannot pass for one
    // that has.
    std::int32_t team = -1;
    void Spawned() override {
        // The payload is set by the spawn hook, after the factory has added this component, so it
        // is read in Spawned() and not earlier. Nick and then team must be read in the order the
        // hook wrote them.
        RpcArgsReader r(Object()->SpawnPayload());
        nick = r.String();
        team = r.Int();
    }
};
QUARRION_REGISTER_COMPONENT(Badge)

// Services the in-process server at the start of each frame, before the runners poll.
struct ServerPump : engine::Subsystem {
    // Not owned. It has to be set before the first frame, because OnFrameBegin() uses it without a
    // check.
    SessionServer* server = nullptr;
    void OnFrameBegin() override { server->Service(); }
};

} // namespace nettest

namespace {

// Server and peers share one engine and one thread, and messages move only while frames run. `a`
// joins first, which makes it player 1 and the master; several tests count on both.
class NetworkRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport = hub.Listen();
        server = std::make_unique<SessionServer>(*transport);
        pump.server = server.get();
        // The pump has to be in place before MakeRunner(), which runs frames until the session is
        // up. With nobody servicing the server, that wait would last until its timeout.
        engine.AddSubsystem(pump);
        a = MakeRunner("RunnerA");
        b = MakeRunner("RunnerB");
    }
    // The pump is declared after the engine and so destroyed before it. Taking it out first keeps
    // the engine from holding a subsystem that no longer exists.
    void TearDown() override { engine.RemoveSubsystem(pump); }

    // Builds one peer and returns when its session runs. Templates and call numbers go in before
    // StartGame(), so objects announced during the join can already be built, as for a runner that
    // joins a session under way.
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
        // 5 is the number Probe sets its handler for, so a call sent by the name "HitRpc" reaches
        // a handler that was set by number.
        runner.DeclareRpc("Ball", "HitRpc", 5);
        // This kind and the next share a call name but not a number: 1 for the room, 31 for the
        // character. The number alone then tells a receiver which was meant.
        runner.DeclareRpc("RoomSceneManager", "ShowMessageRpc", 1);
        runner.DeclareRpc("PlayerCharacterEntity", "ShowMessageRpc", 31);
        runner.RegisterTemplate("Prefabs/Pawn",
                                engine::Template::FromJson({
                                    {"name", "Pawn"},
                                    {"components", {{{"type", "NetworkObject"}}, {{"type", "Messenger"}}}},
                                }));
        StartGameArgs args;
        args.sessionName = "Arena";
        args.connectTimeout = 2s;
        args.playerCount = 4;
        args.hub = &hub;
        runner.StartGame(args, [](const StartGameResult&) {});
        auto handle = runner.GetHandleAs<NetworkRunner>();
        EXPECT_TRUE(RunUntil([&] { return handle->IsRunning(); }));
        return handle;
    }

    // Frames on the virtual clock, while the network's real clock moves on too.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        // One frame per step, and PumpUntil() sleeps a little between them. The timeout counts
        // real time, not frames or engine time.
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
    // The hook runs inside Spawn(), when the object has its id and authority but has not been
    // announced. It is the last chance to change what the other peers will be told.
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
    // Both peers live in one engine, so the copy has to be shown to be a second object and not the
    // owner's own found again.
    EXPECT_NE(&copy, &mine);
    EXPECT_FALSE(copy.HasStateAuthority());
    EXPECT_FALSE(copy.HasInputAuthority());
    // The copy has no input authority itself but knows who has: the player given to Spawn()
    // travels with the announcement.
    EXPECT_EQ(copy.InputAuthority(), a->LocalPlayer());
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(4, 5, 6));
    EXPECT_EQ(ball->GetComponent<Probe>()->events, std::vector<std::string>{"spawned owner"});
    EXPECT_EQ(copy.GetGameObject().GetComponent<Probe>()->events, std::vector<std::string>{"spawned proxy"});

    // The owner moves it; the copy follows through the interpolation.
    ball->GetTransform().SetPosition({10, 0, 0});
    // The copy gets there through interpolated positions, so the test waits for a distance under
    // 0.001 and not for equality.
    EXPECT_TRUE(
        RunUntil([&] { return glm::distance(copy.GetTransform().Position(), glm::vec3(10, 0, 0)) < 1e-3f; }));

    // A call by name, local: runs on the owner at once and on the copy when it arrives.
    RpcArgsWriter w;
    w.String("head");
    EXPECT_EQ(mine.SendRpc("Ball", "HitRpc", w.Bytes(), RpcTarget::All(), true),
              RpcResult::SentAndRanLocally);
    Probe& copyProbe = *copy.GetGameObject().GetComponent<Probe>();
    ASSERT_TRUE(RunUntil([&] { return !copyProbe.hits.empty(); }));
    EXPECT_EQ(copyProbe.hits[0], std::make_pair(a->LocalPlayer(), std::string("head")));
    // Checked after the copy has been hit: the owner ran the call once, locally, and the send to
    // everyone has not brought it back a second time.
    EXPECT_EQ(ball->GetComponent<Probe>()->hits.size(), 1u);

    // Only the owner despawns; the copy is destroyed on the other peer.
    EXPECT_FALSE(b->Despawn(copy));
    // `copy` is a plain reference and dangles once the object is destroyed. The handle tests false
    // then, so it is taken while the object still exists.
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

    // There is no call to Shutdown() here: destroying the runner's object must be enough to end
    // the session for everyone.
    engine::Destroy(b->GetGameObject());
    // Both effects on `a` are awaited together: the copy is gone, and the player list is down to
    // `a` itself.
    ASSERT_TRUE(RunUntil([&] { return !copy && a->Session().ActivePlayers().size() == 1; }));
    EXPECT_FALSE(ball) << "the leaving peer's own objects go with its session";
    EXPECT_TRUE(a->IsMasterClient());
    EXPECT_FALSE(a->Spawn("Prefabs/Unknown", {}, glm::quat(1, 0, 0, 0), kNoPlayer)) << "unknown template";
}

TEST_F(NetworkRunnerTest, CallTablesArePerBehaviourKind) {
    EXPECT_EQ(a->RpcIdOf("RoomSceneManager", "ShowMessageRpc"), std::optional<std::uint16_t>(1));
    EXPECT_EQ(a->RpcIdOf("PlayerCharacterEntity", "ShowMessageRpc"), std::optional<std::uint16_t>(31));
    // The name exists under two other kinds, but a call is looked up by kind and name together, so
    // this kind has no number for it.
    EXPECT_FALSE(a->RpcIdOf("BotCharacterEntity", "ShowMessageRpc"));
    // Declared again with another number, or a second name for a number: the first stands.
    a->DeclareRpc("RoomSceneManager", "ShowMessageRpc", 2);
    a->DeclareRpc("RoomSceneManager", "ShowChatMessageRpc", 1);
    EXPECT_EQ(a->RpcIdOf("RoomSceneManager", "ShowMessageRpc"), std::optional<std::uint16_t>(1));
    EXPECT_FALSE(a->RpcIdOf("RoomSceneManager", "ShowChatMessageRpc"));

    auto pawn = a->Spawn("Prefabs/Pawn", {}, glm::quat(1, 0, 0, 0), a->LocalPlayer());
    ASSERT_TRUE(pawn);
    NetworkObject& mine = *pawn->GetComponent<NetworkObject>();
    ASSERT_TRUE(RunUntil([&] { return b->FindObject(mine.NetworkId()) != nullptr; }));
    NetworkObject& copy = *b->FindObject(mine.NetworkId());

    RpcArgsWriter toCharacter, toRoom;
    toCharacter.String("to the character");
    toRoom.String("to the room");
    EXPECT_EQ(mine.SendRpc("PlayerCharacterEntity", "ShowMessageRpc", toCharacter.Bytes()), RpcResult::Sent);
    EXPECT_EQ(mine.SendRpc("RoomSceneManager", "ShowMessageRpc", toRoom.Bytes(), RpcTarget::All(), true),
              RpcResult::SentAndRanLocally);
    // An undeclared name has no number to put in a message, so nothing is sent.
    EXPECT_EQ(mine.SendRpc("PlayerCharacterEntity", "NoSuchRpc", toRoom.Bytes()), RpcResult::NotSent);
    Messenger& heard = *copy.GetGameObject().GetComponent<Messenger>();
    ASSERT_TRUE(RunUntil([&] { return heard.heard.size() == 2; }));
    // Both calls arrive in the order they were sent, each at the handler of its own kind, though
    // the names are equal.
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"PlayerCharacterEntity 31 from 1: to the character",
                                                     "RoomSceneManager 1 from 1: to the room"}));
    // Only the room's call asked for a local run, so the sender's own object heard that one and
    // not the character's.
    EXPECT_EQ(pawn->GetComponent<Messenger>()->heard,
              std::vector<std::string>{"RoomSceneManager 1 from 1: to the room"});

    // A number that already answers one kind's call on this object is not taken by another kind.
    b->DeclareRpc("BotCharacterEntity", "TauntRpc", 31);
    EXPECT_FALSE(copy.SetRpcHandler("BotCharacterEntity", "TauntRpc", [](const IncomingRpc&) {}));
    // This fails for another reason than the one before: the name was never declared, so there is
    // no number to attach the handler to.
    EXPECT_FALSE(copy.SetRpcHandler("BotCharacterEntity", "UndeclaredRpc", [](const IncomingRpc&) {}));
}

TEST_F(NetworkRunnerTest, FactoryTemplatesAreSpawnedAndCopiedWithTheirPayload) {
    // The factory is handed the spawn pose and places the object itself. It also adds the
    // NetworkObject, which a template would list among its components.
    auto character = [](const glm::vec3& position, const glm::quat& rotation) {
        auto go = engine::CreateGameObject("Character");
        go->GetTransform().SetPositionAndRotation(position, rotation);
        go->AddComponent<NetworkObject>();
        go->AddComponent<Badge>();
        return go;
    };
    for (auto* runner : {a.Get(), b.Get()})
        runner->RegisterTemplateFactory("Prefabs/Ball", character); // before the registered template
    // Returns the spawn hook. Nick and team are captured by value, because the arguments of this
    // call are gone by the time Spawn() runs the hook.
    auto withBadge = [](const std::string& nick, std::int32_t team) {
        return [nick, team](engine::GameObject&, NetworkObject& no) {
            RpcArgsWriter w;
            w.String(nick);
            w.Int(team);
            no.SetSpawnPayload(w.Take());
        };
    };
    glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    auto rook = a->Spawn("Prefabs/Ball", {3, 0, 1}, turned, a->LocalPlayer(), withBadge("Rook", 2));
    ASSERT_TRUE(rook);
    // The name shows which builder was used: "Character" comes from the factory, "Ball" would come
    // from the template.
    EXPECT_EQ(rook->GetName(), "Character");
    // The owner's own badge is filled as well, so the hook has run before Spawned() on this side
    // too.
    EXPECT_EQ(rook->GetComponent<Badge>()->nick, "Rook");
    NetObjectId id = rook->GetComponent<NetworkObject>()->NetworkId();
    ASSERT_TRUE(RunUntil([&] { return b->FindObject(id) != nullptr; }));
    engine::GameObject& copy = b->FindObject(id)->GetGameObject();
    EXPECT_EQ(copy.GetName(), "Character");
    EXPECT_EQ(copy.GetComponent<Badge>()->nick, "Rook") << "the payload is there in Spawned()";
    EXPECT_EQ(copy.GetComponent<Badge>()->team, 2);
    EXPECT_LT(glm::distance(copy.GetTransform().Position(), glm::vec3(3, 0, 1)), 1e-5f);
    // q and -q are the same rotation, so the absolute value is compared, with 1 as a perfect
    // match. 0.9999 allows 2 * acos(0.9999), about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(copy.GetTransform().Rotation(), turned)), 0.9999f);

    // A payload over the limit: refused, the object goes, nothing is announced.
    auto tooBig =
        a->Spawn("Prefabs/Ball", {}, glm::quat(1, 0, 0, 0), kNoPlayer, [](auto&, NetworkObject& no) {
            // One byte past the limit is the smallest payload that has to be refused.
            no.SetSpawnPayload(std::vector<std::uint8_t>(limits::kMaxSpawnPayload + 1, 7));
        });
    EXPECT_FALSE(tooBig);
    // A factory that builds nothing: a failed spawn here, a missing copy there, and no crash.
    a->RegisterTemplateFactory("Prefabs/Broken", [](const glm::vec3&, const glm::quat&) {
        return engine::Handle<engine::GameObject>{};
    });
    EXPECT_FALSE(a->Spawn("Prefabs/Broken", {}, glm::quat(1, 0, 0, 0), kNoPlayer));
    // Only `b` gets the failing factory. `a` still builds the pawn from its template, so the spawn
    // succeeds there and only the copy is missing.
    b->RegisterTemplateFactory("Prefabs/Pawn", [](const glm::vec3&, const glm::quat&) {
        return engine::Handle<engine::GameObject>{};
    });
    auto pawn = a->Spawn("Prefabs/Pawn", {}, glm::quat(1, 0, 0, 0), kNoPlayer);
    ASSERT_TRUE(pawn);
    NetObjectId pawnId = pawn->GetComponent<NetworkObject>()->NetworkId();
    // The session's record and the object in the scene are separate things. `b` learns of the pawn
    // even though it cannot build it, so the wait is on the record and the missing object is
    // checked afterwards.
    ASSERT_TRUE(RunUntil([&] { return b->Session().Objects().contains(pawnId); }));
    EXPECT_EQ(b->FindObject(pawnId), nullptr);
    EXPECT_EQ(b->Session().Objects().size(), 2u) << "only the character and the pawn were announced";
}

TEST_F(NetworkRunnerTest, TheRoomsOwnObjectsAreSharedByEveryPeerAndOutliveTheMaster) {
    auto room = [](const std::string& name) {
        auto go = engine::CreateGameObject(name);
        // Every copy of the room carries the serial 3. Each peer binds its own copy to the id made
        // from it, SceneObjectNetworkId(3), so calls on one copy find the others.
        go->AddComponent<NetworkObject>().sceneObjectId = 3;
        go->AddComponent<Messenger>();
        return go;
    };
    auto showMessage = [](engine::Handle<engine::GameObject>& go, const std::string& text) {
        RpcArgsWriter w;
        w.String(text);
        // No target and no local run are given, so the sender does not hear itself; the counts of
        // one below depend on that.
        return go->GetComponent<NetworkObject>()->SendRpc("RoomSceneManager", "ShowMessageRpc", w.Bytes());
    };
    auto heard = [](engine::Handle<engine::GameObject>& go) { return go->GetComponent<Messenger>()->heard; };

    // Peer A's copy of the room, and a second object claiming the same serial.
    auto roomA = room("RoomA");
    auto twin = room("Twin");
    // The peers share one engine, so the order matters: `a` registers before RoomB exists, or it
    // might bind the copy meant for `b`.
    a->RegisterSceneObjects();
    NetworkObject& objA = *roomA->GetComponent<NetworkObject>();
    EXPECT_TRUE(objA.IsSpawned());
    EXPECT_FALSE(twin->GetComponent<NetworkObject>()->IsSpawned()) << "the serial is taken";
    // The twin is still unbound and carries the same serial. It has to be gone, frame included,
    // before `b` registers, or `b` might bind it in place of RoomB.
    engine::Destroy(*twin);
    driver.RunFrames(1);
    auto roomB = room("RoomB");
    b->RegisterSceneObjects();
    NetworkObject& objB = *roomB->GetComponent<NetworkObject>();

    for (NetworkObject* o : {&objA, &objB}) {
        EXPECT_TRUE(o->IsSpawned());
        EXPECT_TRUE(o->IsSceneObject());
        EXPECT_EQ(o->NetworkId(), SceneObjectNetworkId(3));
        EXPECT_EQ(o->InputAuthority(), kNoPlayer);
        EXPECT_FALSE(o->HasInputAuthority());
        EXPECT_EQ(o->GetGameObject().GetComponent<Messenger>()->events, std::vector<std::string>{"spawned"});
    }
    EXPECT_EQ(a->FindObject(SceneObjectNetworkId(3)), &objA);
    EXPECT_TRUE(objA.HasStateAuthority()) << "A is the master";
    EXPECT_FALSE(objB.HasStateAuthority());
    EXPECT_FALSE(a->Despawn(objA)) << "the room's objects are never despawned";

    // Calls from each peer reach the other's copy (the server relays them like any object's).
    EXPECT_EQ(showMessage(roomA, "from A"), RpcResult::Sent);
    EXPECT_EQ(showMessage(roomB, "from B"), RpcResult::Sent);
    ASSERT_TRUE(RunUntil([&] { return heard(roomA).size() == 1 && heard(roomB).size() == 1; }));
    EXPECT_EQ(heard(roomB), std::vector<std::string>{"RoomSceneManager 1 from 1: from A"});
    EXPECT_EQ(heard(roomA), std::vector<std::string>{"RoomSceneManager 1 from 2: from B"});

    // The master leaves: its copy is unbound but stays; B's copy is B's to run now.
    a->Shutdown();
    // No frame has run since Shutdown(), so the unbinding and its despawned event must happen
    // within that call.
    EXPECT_FALSE(objA.IsSpawned());
    EXPECT_EQ(roomA->GetComponent<Messenger>()->events, (std::vector<std::string>{"spawned", "despawned"}));
    ASSERT_TRUE(RunUntil([&] { return b->IsMasterClient(); }));
    // Two more frames give a delayed destruction of RoomA the chance to show before the next
    // check.
    driver.RunFrames(2);
    EXPECT_TRUE(roomA) << "unbound, not destroyed";
    EXPECT_TRUE(objB.IsSpawned());
    EXPECT_TRUE(objB.HasStateAuthority());

    // Still callable after the master left: a newcomer's copy and B's speak to each other.
    engine::Destroy(*roomA);
    driver.RunFrames(1);
    auto c = MakeRunner("RunnerC");
    auto roomC = room("RoomC");
    c->RegisterSceneObjects();
    ASSERT_TRUE(roomC->GetComponent<NetworkObject>()->IsSpawned());
    EXPECT_FALSE(roomC->GetComponent<NetworkObject>()->HasStateAuthority());
    EXPECT_EQ(showMessage(roomC, "from C"), RpcResult::Sent);
    EXPECT_EQ(showMessage(roomB, "welcome"), RpcResult::Sent);
    ASSERT_TRUE(RunUntil([&] { return heard(roomB).size() == 2 && heard(roomC).size() == 1; }));
    // Asked for and not assumed, so the test does not depend on whether the server gives out again
    // the number that `a` left.
    const PlayerId cPlayer = c->LocalPlayer();
    EXPECT_EQ(heard(roomB)[1], "RoomSceneManager 1 from " + std::to_string(cPlayer) + ": from C");
    EXPECT_EQ(heard(roomC), std::vector<std::string>{"RoomSceneManager 1 from 2: welcome"});
}

TEST_F(NetworkRunnerTest, ARoomsObjectIsHandedToTheNewMasterWithItsBehaviours) {
    // The third peer shows the hand-over from outside: `b` takes the object, while `c` is neither
    // its old owner nor its new one.
    auto c = MakeRunner("RunnerC");
    const glm::quat none(1, 0, 0, 0);
    const SpawnOptions roomOwned{true};
    EXPECT_FALSE(b->Spawn("Prefabs/Ball", {}, none, kNoPlayer, {}, roomOwned))
        << "only the master spawns one";
    EXPECT_EQ(engine::FindObjectsOfType<Probe>(true).size(), 0u) << "and nothing was built for it";
    auto bot = a->Spawn("Prefabs/Ball", {1, 0, 0}, none, kNoPlayer, {}, roomOwned);
    auto ball = a->Spawn("Prefabs/Ball", {2, 0, 0}, none, a->LocalPlayer());
    ASSERT_TRUE(bot && ball);
    const NetObjectId botId = bot->GetComponent<NetworkObject>()->NetworkId();
    const NetObjectId ballId = ball->GetComponent<NetworkObject>()->NetworkId();
    EXPECT_TRUE(bot->GetComponent<NetworkObject>()->IsRoomOwned());
    EXPECT_FALSE(ball->GetComponent<NetworkObject>()->IsRoomOwned());
    // `b` is waited on for the ball only, yet the bot is looked up there next. That holds because
    // the bot was spawned first and spawns arrive in order.
    ASSERT_TRUE(RunUntil([&] { return b->FindObject(ballId) && c->FindObject(botId); }));
    NetworkObject& onB = *b->FindObject(botId);
    NetworkObject& onC = *c->FindObject(botId);
    auto ballOnB = b->FindObject(ballId)->GetGameObject().GetHandle();
    EXPECT_TRUE(onB.IsRoomOwned());
    EXPECT_EQ(onB.StateAuthority(), a->LocalPlayer());

    engine::Destroy(a->GetGameObject());
    // `onB` and `onC` are references that stay valid here because the hand-over keeps the objects
    // and changes only their owner.
    ASSERT_TRUE(
        RunUntil([&] { return onB.HasStateAuthority() && onC.StateAuthority() == b->LocalPlayer(); }));
    ASSERT_TRUE(RunUntil([&] { return !ballOnB; })) << "an ordinary object still goes with its owner";
    EXPECT_TRUE(b->IsMasterClient());
    EXPECT_EQ(onB.NetworkId(), botId);
    // No "despawned" and no second "spawned" in the list: the behaviour lives on and is told once
    // that authority has moved.
    EXPECT_EQ(onB.GetGameObject().GetComponent<Probe>()->events,
              (std::vector<std::string>{"spawned proxy", "authority here"}));
    EXPECT_EQ(onC.GetGameObject().GetComponent<Probe>()->events,
              (std::vector<std::string>{"spawned proxy", "authority elsewhere"}));

    // B's copy is the one that moves now: its transform reaches C, and nothing moves it back.
    onB.GetTransform().SetPosition({7, 0, 0});
    ASSERT_TRUE(
        RunUntil([&] { return glm::distance(onC.GetTransform().Position(), glm::vec3(7, 0, 0)) < 1e-3f; }));
    // Until the hand-over this copy followed poses from the old owner. Were it still doing so, it
    // would be drawn back towards {1, 0, 0}.
    EXPECT_EQ(onB.GetTransform().Position(), glm::vec3(7, 0, 0));

    // Calls only the owner may send: each receiver tells the new owner's from another's.
    std::vector<std::pair<PlayerId, bool>> heardOnB, heardOnC;
    onB.SetRpcHandler(
        9, [&](const IncomingRpc& rpc) { heardOnB.emplace_back(rpc.sender, onB.FromStateAuthority(rpc)); });
    onC.SetRpcHandler(
        9, [&](const IncomingRpc& rpc) { heardOnC.emplace_back(rpc.sender, onC.FromStateAuthority(rpc)); });
    EXPECT_EQ(onB.SendRpc(9, {}), RpcResult::Sent);
    // `c` does not own the object, yet its call is sent and delivered. Judging the sender is left
    // to the receiver: `b` gets `c`'s call marked false, and `c` gets `b`'s marked true.
    EXPECT_EQ(onC.SendRpc(9, {}), RpcResult::Sent);
    ASSERT_TRUE(RunUntil([&] { return !heardOnB.empty() && !heardOnC.empty(); }));
    EXPECT_EQ(heardOnC, (std::vector<std::pair<PlayerId, bool>>{{b->LocalPlayer(), true}}));
    EXPECT_EQ(heardOnB, (std::vector<std::pair<PlayerId, bool>>{{c->LocalPlayer(), false}}));

    EXPECT_FALSE(c->Despawn(onC));
    auto copyOnC = onC.GetGameObject().GetHandle();
    EXPECT_TRUE(b->Despawn(onB)) << "the new owner may despawn it";
    EXPECT_TRUE(RunUntil([&] { return !copyOnC; }));
}
