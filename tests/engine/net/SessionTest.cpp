// Sessions end to end, over loopback ENet and over the in-process transport alike.

#include "NetTestSupport.h"
#include "engine/net/ByteWriter.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

using namespace nettest;
using namespace engine::net;
using namespace std::chrono_literals;

namespace {

// Runs one set of session scenarios against two transports, ENet and in-process, by instantiating
// a typed fixture once per backend. Each peer couples a runner with what it observed: its events,
// its start result and the calls its fallback handler received. A test moves forward by stepping,
// which pumps the backend and then polls the peers, so expectations about other peers are written
// as conditions that are stepped until they hold. Joins run one after another, which makes player
// numbers predictable: the first peer of a fresh session is player 1. Once a test has stopped or
// abandoned its server, it polls the runner alone.
struct Peer {
    SessionRunner runner;
    Recorder events;
    // Empty until the start callback runs, for a refusal as well as for a success, so having a
    // value means only that the start has finished.
    std::optional<StartGameResult> result;
    // Every call this peer ran: (sender, object, call id, first int argument, local).
    struct Ran {
        PlayerId sender;
        NetObjectId object;
        std::uint16_t rpc;
        std::int32_t value;
        bool local;
    };
    std::vector<Ran> ran;

    // The listener pointer and the handler both refer to this object, so a Peer must stay at one
    // address for as long as its runner lives.
    Peer() {
        runner.AddListener(&events);
        runner.SetFallbackRpcHandler([this](const IncomingRpc& rpc) {
            RpcArgsReader r(rpc.payload);
            std::int32_t v = r.Int();
            // A payload without a readable int is recorded as -1, so it stays apart from a call
            // that carried 0.
            ran.push_back({rpc.sender, rpc.objectId, rpc.rpcId, r.Ok() ? v : -1, rpc.local});
            events.sequence.push_back("call " + std::to_string(rpc.rpcId) + ":" + std::to_string(v));
        });
    }
};

std::vector<std::uint8_t> IntArg(std::int32_t v) {
    RpcArgsWriter w;
    w.Int(v);
    return w.Take();
}

} // namespace

template <class Backend> class SessionTest : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so GoogleTest skips the test body instead of running it
    // without a server.
    void SetUp() override {
        backend.Start();
        ASSERT_TRUE(backend.server);
    }

    // One round of traffic. No callback run by Poll may add a peer, because growing the vector
    // would invalidate this loop's iterators. A message between peers can need several rounds, so
    // tests wait on conditions and do not count steps.
    void Step() {
        backend.Pump();
        for (auto& p : peers)
            p->runner.Poll();
    }
    // The timeout is only an upper bound, since the wait ends as soon as the condition holds. The
    // condition is evaluated repeatedly, and some tests use that to set a pose on every round.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        return PumpUntil([this] { Step(); }, done, timeout);
    }
    // Lets traffic settle for a while (to show that something does NOT arrive).
    void Settle(std::chrono::milliseconds d = 150ms) {
        // The deadline itself is the condition, so the result of the wait carries no information
        // and is dropped. The duration must stay below the default timeout of 10 s, or the wait
        // would end early.
        auto end = std::chrono::steady_clock::now() + d;
        Until([&] { return std::chrono::steady_clock::now() > end; });
    }

    // Peers live on the heap, so references handed out earlier stay valid when the vector grows,
    // and so do the pointers their runners hold into them.
    Peer& AddPeer() { return *peers.emplace_back(std::make_unique<Peer>()); }

    // The backend configures the arguments last, when name, count and properties are already set.
    // Tests that need another connect timeout change it on the returned copy.
    StartGameArgs Args(const std::string& name, std::uint32_t capacity = 4, SessionProperties props = {}) {
        StartGameArgs a;
        a.sessionName = name;
        a.playerCount = capacity;
        a.properties = std::move(props);
        backend.Configure(a);
        return a;
    }

    // Returns once the start has finished either way, so callers must check the result themselves.
    // A start that never finishes is reported with EXPECT because ASSERT needs a function
    // returning void; the result is then still empty.
    Peer& Join(const StartGameArgs& args) {
        Peer& p = AddPeer();
        p.runner.StartGame(args, [&p](const StartGameResult& r) { p.result = r; });
        EXPECT_TRUE(Until([&] { return p.result.has_value(); })) << "start did not finish";
        return p;
    }

    // Joins n peers one after another and waits until every one sees all of them.
    void JoinAll(int n, const std::string& name, std::uint32_t capacity = 4) {
        // Each join completes before the next begins, so in a fresh session peers[0] is player 1,
        // peers[1] is player 2 and so on. The tests rely on this mapping.
        for (int i = 0; i < n; ++i) {
            Peer& p = Join(Args(name, capacity));
            ASSERT_TRUE(p.result && p.result->ok) << (p.result ? p.result->error : "no result");
        }
        // A finished join says nothing about the earlier peers, which may not have heard of the
        // newcomer yet. The check covers every peer of the fixture, so this helper is meant for a
        // fixture with no peers so far.
        ASSERT_TRUE(Until([&] {
            return std::all_of(peers.begin(), peers.end(), [&](auto& p) {
                return p->runner.ActivePlayers().size() == static_cast<std::size_t>(n);
            });
        }));
    }

    // Declared before the peers so that it is destroyed after them: members are destroyed in
    // reverse order, and a runner may still refer to the in-process hub that the backend owns.
    Backend backend;
    std::vector<std::unique_ptr<Peer>> peers;
};

using Backends = ::testing::Types<EnetBackend, InProcessBackend>;
// Puts the backend's name into the test names, where GoogleTest would otherwise print a bare
// index.
struct BackendNames {
    template <class T> static std::string GetName(int) { return T::kName; }
};
TYPED_TEST_SUITE(SessionTest, Backends, BackendNames);

TYPED_TEST(SessionTest, ThreePeersMeetInOneSessionByName) {
    SessionProperties props{{"GAME_MODE", std::int32_t{1}}, {"GAME_MAP", std::string("Quarry")}};
    Peer& a = this->Join(this->Args("Quarry TeamMatch", 10, props));
    ASSERT_TRUE(a.result->ok) << a.result->error;
    // A joiner's own properties and count do not replace the creator's.
    Peer& b = this->Join(this->Args("Quarry TeamMatch", 3, {{"GAME_MODE", std::int32_t{4}}}));
    Peer& c = this->Join(this->Args("Quarry TeamMatch", 10));
    ASSERT_TRUE(b.result->ok && c.result->ok);
    ASSERT_TRUE(this->Until([&] { return a.events.joined.size() == 3 && b.events.joined.size() == 3; }));

    EXPECT_EQ(a.runner.LocalPlayer(), 1);
    EXPECT_EQ(b.runner.LocalPlayer(), 2);
    EXPECT_EQ(c.runner.LocalPlayer(), 3);
    for (Peer* p : {&a, &b, &c}) {
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into further macro arguments.
        EXPECT_EQ(p->runner.ActivePlayers(), (std::vector<PlayerId>{1, 2, 3}));
        // Joined events for every player, the local one included, in join order.
        EXPECT_EQ(p->events.joined, (std::vector<PlayerId>{1, 2, 3}));
        EXPECT_EQ(p->runner.SessionProperties(), props);
        EXPECT_EQ(p->runner.Capacity(), 10u);
        EXPECT_EQ(p->runner.MasterClient(), 1);
        EXPECT_EQ(p->events.sceneLoads, 1);
    }
    EXPECT_TRUE(a.runner.IsMasterClient());
    EXPECT_FALSE(b.runner.IsMasterClient());
    // Three starts with the same name left one directory entry: the first created the session and
    // the other two entered it.
    EXPECT_EQ(this->backend.Server().Directory().Count(), 1u);
}

// Player numbers and the master role are counted per session, not per server, so both creators are
// player 1 and both are master.
TYPED_TEST(SessionTest, AnotherNameIsAnotherSession) {
    Peer& a = this->Join(this->Args("Quarry DeathMatch"));
    Peer& b = this->Join(this->Args("Quarry TeamMatch"));
    ASSERT_TRUE(a.result->ok && b.result->ok);
    EXPECT_EQ(a.runner.LocalPlayer(), 1);
    EXPECT_EQ(b.runner.LocalPlayer(), 1);
    EXPECT_TRUE(a.runner.IsMasterClient());
    EXPECT_TRUE(b.runner.IsMasterClient());
    EXPECT_EQ(this->backend.Server().Directory().Count(), 2u);
}

TYPED_TEST(SessionTest, FullSessionRefusesWithReasonAndFreedNumbersAreReused) {
    // Two players fill a session of capacity 2, so the third start must be refused.
    this->JoinAll(2, "Duel", 2);
    Peer& third = this->Join(this->Args("Duel", 2));
    ASSERT_TRUE(third.result);
    EXPECT_FALSE(third.result->ok);
    EXPECT_EQ(third.result->error, "session is full");
    EXPECT_FALSE(third.runner.IsRunning());

    // Player 1 leaves: the next joiner takes number 1 but player 2 stays master.
    Peer& first = *this->peers[0];
    first.runner.Shutdown();
    // Checked without stepping in between: Shutdown reports to the listener before it returns.
    ASSERT_EQ(first.events.shutdowns, std::vector<ShutdownReason>{ShutdownReason::Ok});
    Peer& second = *this->peers[1];
    // The rejoin has to wait until the leave has gone through the server. Before that the session
    // would still count two players and refuse the newcomer as well.
    ASSERT_TRUE(this->Until([&] { return second.runner.ActivePlayers().size() == 1; }));
    Peer& again = this->Join(this->Args("Duel", 2));
    ASSERT_TRUE(again.result->ok) << again.result->error;
    EXPECT_EQ(again.runner.LocalPlayer(), 1);
    EXPECT_EQ(again.runner.MasterClient(), 2);
}

TYPED_TEST(SessionTest, MasterIsHandedOnWhenItLeaves) {
    this->JoinAll(3, "Harbor DeathMatch");
    Peer& a = *this->peers[0];
    Peer& b = *this->peers[1];
    Peer& c = *this->peers[2];
    ASSERT_TRUE(a.runner.IsMasterClient());
    a.runner.Shutdown();
    // Waits for the master change alone, so the checks below also require that the leave event and
    // the shortened player list arrive no later than that.
    ASSERT_TRUE(this->Until([&] { return !b.events.masters.empty() && !c.events.masters.empty(); }));
    for (Peer* p : {&b, &c}) {
        EXPECT_EQ(p->events.left, std::vector<PlayerId>{1});
        EXPECT_EQ(p->events.masters, std::vector<PlayerId>{2});
        EXPECT_EQ(p->runner.ActivePlayers(), (std::vector<PlayerId>{2, 3}));
    }
    EXPECT_TRUE(b.runner.IsMasterClient());
    EXPECT_FALSE(c.runner.IsMasterClient());

    // The last players leave: the session is removed.
    b.runner.Shutdown();
    c.runner.Shutdown();
    // Peers that were shut down stay in the fixture, and stepping goes on polling them while the
    // server handles their departure.
    ASSERT_TRUE(this->Until([&] { return this->backend.Server().Directory().Count() == 0; }));
}

// Three objects are spawned and one is despawned before the second player arrives, so the joiner
// must see exactly two spawns, in their original order and without a trace of the third.
TYPED_TEST(SessionTest, LateJoinerReceivesSpawnRecordsAndLeaversObjectsGo) {
    this->JoinAll(1, "Outpost FreePlay");
    Peer& a = *this->peers[0];
    Pose start{{1, 0, 0}, glm::quat(1, 0, 0, 0)};
    std::vector<std::uint8_t> data = {7, 7};
    NetObjectId character = a.runner.Spawn("Prefabs/Character", start, 1, data);
    NetObjectId doomed = a.runner.Spawn("Prefabs/Grenade", start, 1);
    NetObjectId bot = a.runner.Spawn("Prefabs/Bot", start, kNoPlayer);
    ASSERT_NE(character, kNoObject);
    EXPECT_TRUE(a.runner.Despawn(doomed));
    Pose moved{{5, 2, 1}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0))};
    a.runner.SetLocalPose(character, moved);
    // Gives the new pose time to reach the server before anyone joins. Otherwise the spawn record
    // could still carry the starting position {1, 0, 0} instead of {5, 2, 1}.
    this->Settle(100ms);

    Peer& b = this->Join(this->Args("Outpost FreePlay"));
    ASSERT_TRUE(b.result->ok);
    ASSERT_TRUE(this->Until([&] { return b.events.spawned.size() == 2; }));
    EXPECT_EQ(b.events.spawned[0].objectId, character);
    EXPECT_EQ(b.events.spawned[0].templateName, "Prefabs/Character");
    EXPECT_EQ(b.events.spawned[0].inputAuthority, 1);
    EXPECT_EQ(b.events.spawned[0].payload, data);
    EXPECT_EQ(b.events.spawned[0].pose.position, moved.position) << "replayed with its latest pose";
    EXPECT_EQ(b.events.spawned[1].objectId, bot);
    EXPECT_FALSE(b.runner.HasStateAuthority(character));
    EXPECT_TRUE(a.runner.HasStateAuthority(character));

    // The joiner may not despawn what it does not own.
    EXPECT_FALSE(b.runner.Despawn(character));

    a.runner.Shutdown();
    ASSERT_TRUE(this->Until([&] { return !b.events.left.empty(); }));
    // The bot goes too, although it was spawned with no player as input authority: what counts is
    // that the leaver spawned it, not who steers it.
    EXPECT_EQ(b.events.despawned, (std::vector<NetObjectId>{character, bot}));
    EXPECT_TRUE(b.runner.Objects().empty());
}

TYPED_TEST(SessionTest, TransformsOfOwnedObjectsReachOthersSmoothed) {
    this->JoinAll(2, "Canyon DeathMatch");
    Peer& a = *this->peers[0];
    Peer& b = *this->peers[1];
    NetObjectId id = a.runner.Spawn("Prefabs/Character", {}, 1);
    ASSERT_TRUE(this->Until([&] { return b.runner.Objects().contains(id); }));
    Pose target{{10, 0, 0}, glm::quat(1, 0, 0, 0)};
    // The pose is set again on each round while the receiver catches up. There is no interpolated
    // pose until a first transform arrives, and smoothing approaches the target gradually, hence
    // the null check and the tolerance.
    ASSERT_TRUE(this->Until([&] {
        a.runner.SetLocalPose(id, target);
        auto p = b.runner.InterpolatedPose(id);
        return p && glm::distance(p->position, target.position) < 1e-3f;
    }));
    EXPECT_FALSE(a.runner.InterpolatedPose(id)) << "the owner does not interpolate its own object";
}

TYPED_TEST(SessionTest, DeliveryRulesOfRemoteCalls) {
    this->JoinAll(3, "Foundry DeathMatch");
    Peer& a = *this->peers[0];
    Peer& b = *this->peers[1];
    Peer& c = *this->peers[2];
    // No object with this id was ever spawned. Calls are routed by id alone, so the delivery rules
    // can be tested without one.
    const NetObjectId obj = 42;
    auto arg = [](std::int32_t v) { return IntArg(v); };

    // To all others: not run on the sender.
    auto p1 = arg(1);
    EXPECT_EQ(a.runner.SendRpc({obj, 1, p1, RpcTarget::All(), false}), RpcResult::Sent);
    EXPECT_TRUE(a.ran.empty());
    // Local: run on the sender right away.
    auto p2 = arg(2);
    EXPECT_EQ(a.runner.SendRpc({obj, 2, p2, RpcTarget::All(), true}), RpcResult::SentAndRanLocally);
    ASSERT_EQ(a.ran.size(), 1u);
    EXPECT_TRUE(a.ran[0].local);
    EXPECT_EQ(a.ran[0].sender, 1);
    // Targeted at C only.
    auto p3 = arg(3);
    EXPECT_EQ(a.runner.SendRpc({obj, 3, p3, RpcTarget::Player(3)}), RpcResult::Sent);
    // Targeted at itself: runs here, nothing sent.
    auto p4 = arg(4);
    EXPECT_EQ(a.runner.SendRpc({obj, 4, p4, RpcTarget::Player(1)}), RpcResult::RanOnSelf);
    ASSERT_EQ(a.ran.size(), 2u);
    EXPECT_EQ(a.ran[1].rpc, 4);
    // Targeted at nobody present: nothing runs anywhere.
    auto p5 = arg(5);
    // An absent target also cancels the local run: the local flag is set here, yet call 5 must be
    // missing from the sender's list below.
    EXPECT_EQ(a.runner.SendRpc({obj, 5, p5, RpcTarget::Player(9), true}), RpcResult::Unreachable);

    // B is due calls 1 and 2, C is due 1, 2 and 3. The settling afterwards gives a surplus or
    // misdirected call time to show up before the lists are compared.
    ASSERT_TRUE(this->Until([&] { return b.ran.size() >= 2 && c.ran.size() >= 3; }));
    this->Settle();
    auto ids = [](const Peer& p) {
        std::vector<std::uint16_t> v;
        for (auto& r : p.ran)
            v.push_back(r.rpc);
        return v;
    };
    EXPECT_EQ(ids(a), (std::vector<std::uint16_t>{2, 4}));
    EXPECT_EQ(ids(b), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(ids(c), (std::vector<std::uint16_t>{1, 2, 3}));
    for (auto& r : c.ran) {
        EXPECT_EQ(r.sender, 1);
        EXPECT_FALSE(r.local);
        // Each call was sent with its own id as argument, so equality shows that payloads were not
        // mixed up between calls.
        EXPECT_EQ(r.value, r.rpc);
    }
}

TYPED_TEST(SessionTest, AHandlerDoesNotResendItsOwnCall) {
    this->JoinAll(2, "Quarry FreePlay");
    Peer& a = *this->peers[0];
    Peer& b = *this->peers[1];
    std::vector<RpcResult> echoes;
    int otherCalls = 0;
    for (Peer* p : {&a, &b}) {
        // Registered for object 7 and call 1, so these calls go here and not to the fallback
        // handler. The handlers refer to local variables of this test, so the peers must not be
        // polled after it ends.
        p->runner.SetRpcHandler(7, 1, [&, p](const IncomingRpc& rpc) {
            // Stops recursion: if the repeated call below did run locally, it would enter this
            // handler again and return here.
            if (rpc.local)
                return;
            // Sending the same call again is refused; another call goes out as usual.
            echoes.push_back(p->runner.SendRpc({7, 1, {}, RpcTarget::All(), true}));
            echoes.push_back(p->runner.SendRpc({7, 2, {}, RpcTarget::All()}));
        });
        p->runner.SetRpcHandler(7, 2, [&](const IncomingRpc&) { ++otherCalls; });
    }
    // Sent without a local run, so only B's handler answers. B's repeat of call 1 is suppressed
    // and its call 2 reaches A, which gives two recorded results and one other call.
    a.runner.SendRpc({7, 1, {}, RpcTarget::All()});
    ASSERT_TRUE(this->Until([&] { return otherCalls == 1; }));
    this->Settle();
    // A repeat that got through would make A's handler answer as well and add further entries.
    EXPECT_EQ(echoes, (std::vector<RpcResult>{RpcResult::Suppressed, RpcResult::Sent}));
    EXPECT_EQ(otherCalls, 1);
}

// The peer is never started. A call to all with the local flag runs locally, the same call without
// it does nothing, and a call to player 1 is unreachable because this runner has no player number
// yet.
TYPED_TEST(SessionTest, WithoutConnectionNothingIsSentButLocalCallsRun) {
    Peer& lone = this->AddPeer();
    auto p = IntArg(8);
    EXPECT_EQ(lone.runner.SendRpc({1, 1, p, RpcTarget::All(), true}), RpcResult::RanLocallyOnly);
    EXPECT_EQ(lone.runner.SendRpc({1, 2, p, RpcTarget::All(), false}), RpcResult::NotSent);
    EXPECT_EQ(lone.runner.SendRpc({1, 3, p, RpcTarget::Player(1), false}), RpcResult::Unreachable);
    ASSERT_EQ(lone.ran.size(), 1u);
    EXPECT_EQ(lone.ran[0].value, 8);
    EXPECT_EQ(lone.runner.Spawn("Prefabs/Character", {}, 0), kNoObject);
}

TYPED_TEST(SessionTest, CallsOfEachSenderArriveInOrder) {
    this->JoinAll(3, "Harbor TeamMatch");
    Peer& a = *this->peers[0];
    Peer& b = *this->peers[1];
    Peer& c = *this->peers[2];
    constexpr int kCalls = 1000;
    for (int i = 0; i < kCalls; ++i) {
        auto pa = IntArg(i);
        a.runner.SendRpc({1, 1, pa, RpcTarget::All()});
        auto pb = IntArg(i);
        b.runner.SendRpc({2, 1, pb, RpcTarget::All()});
        // Steps on 20 of the 1000 rounds, so receiving overlaps with sending and the calls do not
        // all pile up before the first poll.
        if (i % 50 == 0)
            this->Step();
    }
    ASSERT_TRUE(this->Until([&] { return c.ran.size() == 2 * kCalls; }, 20s)) << c.ran.size();
    std::int32_t nextA = 0, nextB = 0;
    for (const auto& r : c.ran) {
        // Only the order within one sender is promised, so each sender has its own counter and the
        // two streams may interleave freely. A lost, repeated or swapped call breaks the count at
        // once.
        std::int32_t& next = r.sender == 1 ? nextA : nextB;
        ASSERT_EQ(r.value, next) << "from player " << r.sender;
        ++next;
    }
    EXPECT_EQ(nextA, kCalls);
    EXPECT_EQ(nextB, kCalls);
}

TYPED_TEST(SessionTest, TheSenderIsTheServersStampNeverTheClaim) {
    this->JoinAll(1, "Canyon FreePlay");
    Peer& honest = *this->peers[0];

    // A raw client joins as player 2 and crafts calls claiming to come from player 1.
    PeerId server = 0;
    auto raw = this->backend.RawClient(server);
    bool connected = false, disconnected = false;
    // Steps the fixture and drains the raw client in one go, since that client is not among the
    // peers. The flags are only ever set, so an event seen in an early round still counts later.
    auto rawStep = [&] {
        this->Step();
        TransportEvent e;
        while (raw->Poll(e)) {
            connected |= e.kind == TransportEvent::Kind::Connected;
            disconnected |= e.kind == TransportEvent::Kind::Disconnected;
        }
        raw->Flush();
    };
    ASSERT_TRUE(PumpUntil(rawStep, [&] { return connected; }));
    auto send = [&](const std::vector<std::uint8_t>& bytes) { raw->Send(server, Channel::Reliable, bytes); };
    // The raw client has no runner to do the handshake, so it sends the greeting and the join
    // itself, in that order, on the reliable channel.
    send(protocol::EncodeClient(protocol::Hello{}));
    send(protocol::EncodeClient(protocol::JoinOrCreate{"Canyon FreePlay", {}, 4}));
    ASSERT_TRUE(PumpUntil(rawStep, [&] { return honest.runner.ActivePlayers().size() == 2; }));

    // 1) A call request whose payload pretends to be a stamped relay from player 1.
    auto relayLike =
        protocol::EncodeServer(protocol::RpcRelay{1, protocol::RpcTargetKind::All, 5, 9, IntArg(99)});
    // The forged relay travels as the argument bytes of a valid request. The server passes them on
    // unread, so the claimed sender 1 stays plain payload and the call arrives stamped with 2.
    send(
        protocol::EncodeClient(protocol::RpcRequest{protocol::RpcTargetKind::All, 0, 5, 9, true, relayLike}));
    ASSERT_TRUE(PumpUntil(rawStep, [&] { return !honest.ran.empty(); }));
    EXPECT_EQ(honest.ran[0].sender, 2) << "the server's stamp, not the claim";

    // 2) A server-side relay message sent by a client: not a client message, so the sender is cut off.
    send(relayLike);
    ASSERT_TRUE(PumpUntil(rawStep, [&] { return disconnected; }));
    // Cutting the connection also takes player 2 out of the session, and the honest player hears
    // of it as an ordinary leave.
    ASSERT_TRUE(PumpUntil(rawStep, [&] { return honest.events.left == std::vector<PlayerId>{2}; }));
    EXPECT_EQ(honest.ran.size(), 1u) << "the forged relay was never delivered";
}

TYPED_TEST(SessionTest, RoundTripTimesAreReportedForEveryPlayer) {
    this->JoinAll(2, "Quarry DuelMatch");
    Peer& a = *this->peers[0];
    // A value for another player is not there right after the join, so it is waited for. The
    // peer's own entry is then expected to exist without further waiting.
    ASSERT_TRUE(this->Until([&] { return a.runner.GetRoundTripTime(2).has_value(); }));
    auto self = a.runner.GetRoundTripTime(1);
    ASSERT_TRUE(self);
    EXPECT_GE(*self, 0.0);
    EXPECT_LT(*self, 1.0);
    EXPECT_FALSE(a.runner.GetRoundTripTime(7)) << "no such player";
}

TYPED_TEST(SessionTest, LosingTheServerShutsTheRunnerDown) {
    this->JoinAll(1, "Harbor FreePlay");
    Peer& a = *this->peers[0];
    this->backend.StopServer();
    // Polls the runner directly, because stepping would also pump the backend whose server has
    // just been stopped.
    ASSERT_TRUE(PumpUntil([&] { a.runner.Poll(); }, [&] { return !a.events.shutdowns.empty(); }));
    EXPECT_EQ(a.events.shutdowns, std::vector<ShutdownReason>{ShutdownReason::ConnectionLost});
    EXPECT_FALSE(a.runner.IsRunning());
    EXPECT_EQ(a.runner.LocalPlayer(), kNoPlayer);
}

TYPED_TEST(SessionTest, StartFailsCleanlyWithoutAServer) {
    this->backend.StopServer();
    Peer& p = this->AddPeer();
    StartGameArgs args;
    args.sessionName = "Nowhere";
    args.playerCount = 2;
    args.connectTimeout = 500ms;
    // Resolved at compile time, because the hub member is used for the in-process backend only and
    // the branch not taken is never instantiated.
    if constexpr (std::is_same_v<TypeParam, InProcessBackend>)
        args.hub = this->backend.hub.get();
    else
        args.port = 1; // nothing listens there
    p.runner.StartGame(args, [&](const StartGameResult& r) { p.result = r; });
    ASSERT_TRUE(PumpUntil([&] { p.runner.Poll(); }, [&] { return p.result.has_value(); }));
    EXPECT_FALSE(p.result->ok);
    // The wording may differ between transports, so only the presence of a reason is required.
    EXPECT_FALSE(p.result->error.empty());
    EXPECT_FALSE(p.runner.IsRunning());
}

TYPED_TEST(SessionTest, ConnectionsThatNeverJoinAreClosed) {
    this->backend.StopServer();
    SessionServerConfig config;
    config.joinTimeout = 100ms;
    config.roundTripInterval = 20ms;
    // Replaces the server started by SetUp with one that gives a connection 100 ms to join.
    this->backend.Start(config);
    PeerId server = 0;
    auto idle = this->backend.RawClient(server);
    bool disconnected = false;
    auto step = [&] {
        this->Step();
        TransportEvent e;
        while (idle->Poll(e))
            disconnected |= e.kind == TransportEvent::Kind::Disconnected;
    };
    Peer& player = this->Join(this->Args("Quarry FreePlay"));
    ASSERT_TRUE(player.result->ok);
    ASSERT_TRUE(PumpUntil(
        step, [&] { return disconnected; }, 5s));
    // Twice the join timeout: a server that applied the limit to joined players as well would have
    // closed this connection by now.
    this->Settle(200ms);
    EXPECT_TRUE(player.runner.IsRunning()) << "a joined player is not idle";
    EXPECT_EQ(this->backend.Server().ConnectionCount(), 1u);
}

TYPED_TEST(SessionTest, UnchangedPosesAreNotResent) {
    this->JoinAll(1, "Quarry FreePlay");
    Peer& a = *this->peers[0];
    Pose still{{1, 1, 1}, glm::quat(1, 0, 0, 0)};
    NetObjectId id = a.runner.Spawn("Prefabs/Crate", still, 0);
    ASSERT_NE(id, kNoObject);
    // The spawn announced this pose; setting it again every frame sends nothing.
    Peer& b = this->Join(this->Args("Quarry FreePlay"));
    ASSERT_TRUE(this->Until([&] { return b.runner.Objects().contains(id); }));
    auto until = std::chrono::steady_clock::now() + 200ms;
    // The condition sets the same pose on every round for 200 ms and turns true only at the
    // deadline, much like a game loop with an object at rest.
    this->Until([&] {
        a.runner.SetLocalPose(id, still);
        return std::chrono::steady_clock::now() > until;
    });
    // The spawn pose alone does not produce an interpolated pose, so an empty result shows that no
    // transform has arrived.
    EXPECT_FALSE(b.runner.InterpolatedPose(id)) << "no transform traffic for a still object";
    Pose moved{{2, 1, 1}, glm::quat(1, 0, 0, 0)};
    // The counterpart to the check above: a change of x from 1 to 2 does get through, so the
    // silence before was not caused by broken delivery.
    ASSERT_TRUE(this->Until([&] {
        a.runner.SetLocalPose(id, moved);
        return b.runner.InterpolatedPose(id).has_value();
    }));
}

TYPED_TEST(SessionTest, RefusalsEndTheStartWithTheServersReasonAtOnce) {
    this->JoinAll(1, "Duel", 1);
    struct Case {
        const char* what;
        std::string name;
        std::uint32_t capacity;
        std::string reason;
    };
    const Case cases[] = {
        {"a full session", "Duel", 1, "session is full"},
        {"a session for nobody", "Quarry TeamMatch", 0, "invalid player count"},
        {"more players than a session holds", "Quarry TeamMatch", limits::kMaxCapacity + 1,
         "invalid player count"},
        {"no session name", "", 4, "empty session name"},
    };
    auto refused = [this](const std::string& name, std::uint32_t capacity, const std::string& reason) {
        auto args = this->Args(name, capacity);
        // Set far above the 2 s limit below, so a start that merely timed out cannot pass for a
        // refusal.
        args.connectTimeout = 10s;
        auto start = std::chrono::steady_clock::now();
        Peer& p = this->Join(args);
        auto waited = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(p.result);
        EXPECT_FALSE(p.result->ok);
        EXPECT_EQ(p.result->error, reason);
        // Not the connect timeout, nor a disconnect read before the refusal.
        EXPECT_LT(waited, 2s);
        EXPECT_FALSE(p.runner.IsRunning());
    };
    for (const Case& c : cases) {
        // All cases fail at the same lines inside the lambda, so the trace tells which one it was.
        SCOPED_TRACE(c.what);
        refused(c.name, c.capacity, c.reason);
    }
    // Only the session made at the start is left, so the refused starts did not leave empty
    // sessions behind.
    EXPECT_EQ(this->backend.Server().Directory().Count(), 1u);

    SessionServerConfig oneSession;
    oneSession.maxSessions = 1;
    this->backend.StopServer();
    this->backend.Start(oneSession);
    // Takes the single slot of the restarted server. The next start uses another name, so it would
    // need a second session and is refused.
    Peer& first = this->Join(this->Args("Quarry DeathMatch"));
    ASSERT_TRUE(first.result->ok) << first.result->error;
    SCOPED_TRACE("no room for another session");
    refused("Harbor DeathMatch", 4, "server is full");
}

TYPED_TEST(SessionTest, AServerThatNeverAnswersTimesOut) {
    this->backend.StartSilent();
    auto start = [this](StartGameArgs args) {
        Peer& p = this->AddPeer();
        args.sessionName = "Quarry FreePlay";
        args.playerCount = 4;
        args.connectTimeout = 300ms;
        p.runner.StartGame(args, [&p](const StartGameResult& r) { p.result = r; });
        // Only the runner is polled, and the 5 s limit lies well above the 300 ms connect timeout,
        // so it is the runner that has to give up.
        EXPECT_TRUE(PumpUntil([&] { p.runner.Poll(); }, [&] { return p.result.has_value(); }, 5s));
        // A start without an answer is returned as a success with its own text, so the checks
        // below fail on it instead of reading an empty optional.
        return p.result.value_or(StartGameResult{true, "no answer"});
    };
    StartGameArgs silent;
    this->backend.ConfigureSilent(silent);
    auto result = start(silent);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "connection timed out");
    if constexpr (std::is_same_v<TypeParam, EnetBackend>) {
        StartGameArgs nowhere;
        nowhere.address = "";
        result = start(nowhere);
        EXPECT_EQ(result.error, "cannot reach server address");
    }
}

TYPED_TEST(SessionTest, HeldDeliveryIsHandedOutInOrderOnRelease) {
    this->JoinAll(2, "Foundry TeamMatch");
    Peer& a = *this->peers[0];
    Peer& b = *this->peers[1];
    // Spawned before the hold, so B already knows the object and only its later poses are held
    // back.
    NetObjectId mover = a.runner.Spawn("Prefabs/Mover", {}, kNoPlayer);
    ASSERT_TRUE(this->Until([&] { return b.runner.Objects().contains(mover); }));

    b.runner.HoldDelivery(true);
    // Drops the events from joining and from the first spawn, so that what follows consists of
    // held messages alone.
    b.events.sequence.clear();
    NetObjectId crate = a.runner.Spawn("Prefabs/Crate", {}, kNoPlayer);
    for (int i = 0; i < 3; ++i) {
        auto p = IntArg(i);
        a.runner.SendRpc({crate, 1, p, RpcTarget::All()});
    }
    ASSERT_TRUE(a.runner.Despawn(crate));
    // The mover goes on moving: only its latest pose waits in the queue.
    Pose last;
    auto moveUntil = std::chrono::steady_clock::now() + 300ms;
    // The position changes on every round, which gives a stream of distinct poses. The pause
    // limits how many are produced in 300 ms.
    for (float x = 1; std::chrono::steady_clock::now() < moveUntil; x += 1) {
        last.position = {x, 0, 0};
        a.runner.SetLocalPose(mover, last);
        this->Step();
        std::this_thread::sleep_for(5ms);
    }
    Peer& c = this->Join(this->Args("Foundry TeamMatch"));
    ASSERT_TRUE(c.result->ok);
    this->Settle(200ms);
    EXPECT_TRUE(b.events.sequence.empty());
    EXPECT_TRUE(b.runner.IsRunning()) << "a held session is still read, so it does not time out";
    // The sum is 1 + 3 + 1 + 1 + 1 = 7. The many poses of the mover count once, because a newer
    // pose replaces the waiting one instead of queueing behind it.
    EXPECT_EQ(b.runner.HeldMessageCount(), 7u) << "spawn, 3 calls, despawn, one pose, join";
    EXPECT_NE(b.runner.Objects().at(mover).pose, last);

    b.runner.HoldDelivery(false);
    EXPECT_TRUE(b.events.sequence.empty()) << "handed out by the next poll";
    // Six entries for seven held messages: the pose changes the object without adding an event
    // here.
    const std::vector<std::string> expected = {"spawned Prefabs/Crate",
                                               "call 1:0",
                                               "call 1:1",
                                               "call 1:2",
                                               "despawned " + std::to_string(crate),
                                               "joined 3"};
    // Waits for at least the expected number, so that a surplus event fails in the comparison and
    // not as a timeout.
    ASSERT_TRUE(this->Until([&] { return b.events.sequence.size() >= expected.size(); }));
    EXPECT_EQ(b.events.sequence, expected);
    EXPECT_EQ(b.runner.Objects().at(mover).pose, last);
    EXPECT_EQ(b.runner.HeldMessageCount(), 0u);
}

TYPED_TEST(SessionTest, AHoldEndsWithItsSession) {
    this->JoinAll(3, "Canyon TeamMatch");
    Peer& a = *this->peers[0];
    Peer& b = *this->peers[1];
    Peer& c = *this->peers[2];
    // More held back than the bound: the session ends as a protocol error.
    b.runner.HoldDelivery(true);
    auto arg = IntArg(1);
    // The inclusive bound sends one call more than the queue may hold. They are aimed at player 2,
    // so C's queue is not filled as well.
    for (std::size_t i = 0; i <= SessionRunner::kMaxHeldMessages; ++i) {
        a.runner.SendRpc({7, 1, arg, RpcTarget::Player(2)});
        if (i % 256 == 0)
            this->Step();
    }
    ASSERT_TRUE(this->Until([&] { return !b.events.shutdowns.empty(); }, 20s));
    EXPECT_EQ(b.events.shutdowns, std::vector<ShutdownReason>{ShutdownReason::ProtocolError});
    EXPECT_TRUE(b.ran.empty());
    // The hold belongs to the session and is lifted with it, so a later start of this runner would
    // not begin held.
    EXPECT_FALSE(b.runner.IsDeliveryHeld());
    EXPECT_EQ(b.runner.HeldMessageCount(), 0u);

    // The connection lost while held: the session ends as usual and the queue is dropped.
    c.runner.HoldDelivery(true);
    a.runner.SendRpc({7, 1, arg, RpcTarget::All()});
    // More than zero and not exactly one, since B's departure may be waiting in the same queue.
    ASSERT_TRUE(this->Until([&] { return c.runner.HeldMessageCount() > 0; }));
    this->backend.StopServer();
    ASSERT_TRUE(PumpUntil([&] { c.runner.Poll(); }, [&] { return !c.events.shutdowns.empty(); }));
    EXPECT_EQ(c.events.shutdowns, std::vector<ShutdownReason>{ShutdownReason::ConnectionLost});
    // The call was in the queue when the connection went. Ending the session discards it, so the
    // handler never sees it.
    EXPECT_TRUE(c.ran.empty());
    EXPECT_EQ(c.runner.HeldMessageCount(), 0u);
}

using EnetSessionTest = SessionTest<EnetBackend>;

TEST_F(EnetSessionTest, AServerGoneSilentIsNoticedWithinSeconds) {
    this->JoinAll(1, "Harbor FreePlay");
    Peer& a = *this->peers[0];
    // The server is no longer serviced: not even ENet's acknowledgements come back.
    auto start = std::chrono::steady_clock::now();
    // Only the runner is polled, so the server stays alive but unserviced. The 30 s limit is
    // generous on purpose: a slow detection then fails at the 6 s check with a measured time.
    ASSERT_TRUE(PumpUntil([&] { a.runner.Poll(); }, [&] { return !a.events.shutdowns.empty(); }, 30s));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(a.events.shutdowns, std::vector<ShutdownReason>{ShutdownReason::ConnectionLost});
    // The lower bound makes sure that a short pause of the server is not already taken for a lost
    // connection.
    EXPECT_GT(waited, 1s);
    // About 2.6 to 3.1 s on loopback; ENet's own defaults kept the player waiting up to 30 s.
    EXPECT_LT(waited, 6s);
}
