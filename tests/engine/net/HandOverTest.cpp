// The room's objects outlive their owner: the server keeps them when it leaves and hands them to
// the master client, over loopback ENet and the in-process transport alike.

#include "NetTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace nettest;
using namespace engine::net;
using namespace std::chrono_literals;

namespace {

// One player. The recorder and the call handler are attached before StartGame, so nothing that
// happens while joining is missed. The handler captures this, so a Peer must stay at one address.
struct Peer {
    SessionRunner runner;
    Recorder events;
    std::optional<StartGameResult> result;
    std::vector<PlayerId> callers; // senders of the calls this peer heard
    Peer() {
        runner.AddListener(&events);
        runner.SetFallbackRpcHandler([this](const IncomingRpc& rpc) { callers.push_back(rpc.sender); });
    }
};

// A client that speaks the protocol by hand.
struct RawClient {
    std::unique_ptr<Transport> transport;
    PeerId server = 0;
    bool connected = false, disconnected = false;
    std::vector<protocol::ServerMessage> messages;

    // Takes all waiting events, passing over data that does not decode as a server message, and
    // then flushes what was sent since the last round.
    void Poll() {
        TransportEvent e;
        while (transport->Poll(e)) {
            if (e.kind == TransportEvent::Kind::Connected)
                connected = true;
            else if (e.kind == TransportEvent::Kind::Disconnected)
                disconnected = true;
            else if (auto m = protocol::DecodeServer(e.data))
                messages.push_back(std::move(*m));
        }
        transport->Flush();
    }
    void Send(const std::vector<std::uint8_t>& bytes, Channel channel = Channel::Reliable) {
        transport->Send(server, channel, bytes);
    }
    // Gives the first message of that type since the client was made, as the list is never
    // cleared. The pointer leads into the vector, so it may dangle after the next Poll.
    template <class T> const T* Find() const {
        for (const auto& m : messages)
            if (auto* found = std::get_if<T>(&m))
                return found;
        return nullptr;
    }
};

const Pose kStart{{1, 0, 0}, glm::quat(1, 0, 0, 0)};
constexpr SpawnOptions kRoomOwned{true};

std::string Id(NetObjectId id) {
    return std::to_string(id);
}

} // namespace

template <class Backend> class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend.Start();
        ASSERT_TRUE(backend.server);
    }

    // Server and clients move on together: the backend is pumped first, then each peer and the raw
    // client are polled. Peers are polled nowhere else, so a test has to wait through Until or
    // Settle to see anything arrive.
    void Step() {
        backend.Pump();
        for (auto& p : peers)
            p->runner.Poll();
        if (rawClient)
            rawClient->Poll();
    }
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        return PumpUntil([this] { Step(); }, done, timeout);
    }
    // Always runs for the full time, to give something that should not happen the chance to
    // happen.
    void Settle(std::chrono::milliseconds d = 150ms) {
        auto end = std::chrono::steady_clock::now() + d;
        Until([&] { return std::chrono::steady_clock::now() > end; });
    }

    // Peers are held by pointer, so the returned reference and the one in the callback stay good
    // when later joins grow the vector. Numbers are given from 1 up, and a number set free by a
    // leaver is used again.
    Peer& Join() {
        Peer& p = *peers.emplace_back(std::make_unique<Peer>());
        StartGameArgs args;
        args.sessionName = "Quarry DeathMatch";
        args.playerCount = 4;
        backend.Configure(args);
        p.runner.StartGame(args, [&p](const StartGameResult& r) { p.result = r; });
        EXPECT_TRUE(Until([&] { return p.result.has_value(); }));
        EXPECT_TRUE(p.result && p.result->ok);
        return p;
    }
    bool AllSee(std::size_t players) {
        return Until([&] {
            // Peers that have shut down are passed over, as their player count says nothing about
            // the session.
            return std::all_of(peers.begin(), peers.end(), [&](auto& p) {
                return !p->runner.IsRunning() || p->runner.ActivePlayers().size() == players;
            });
        });
    }

    // A raw client joined to the session; its Joined and the replayed spawns are in its messages.
    RawClient& JoinRaw() {
        // Uses the same session name as Join, so the raw client lands in the same room. A second
        // call would replace the first client and end its reference.
        rawClient = std::make_unique<RawClient>();
        RawClient& raw = *rawClient;
        raw.transport = backend.RawClient(raw.server);
        EXPECT_TRUE(Until([&] { return raw.connected; }));
        raw.Send(protocol::EncodeClient(protocol::Hello{}));
        raw.Send(protocol::EncodeClient(protocol::JoinOrCreate{"Quarry DeathMatch", {}, 4}));
        EXPECT_TRUE(Until([&] { return raw.Find<protocol::Joined>() != nullptr; }));
        return raw;
    }

    // Declared first and so destroyed last, after the runners and the raw transport that connect
    // to it.
    Backend backend;
    std::vector<std::unique_ptr<Peer>> peers;
    std::unique_ptr<RawClient> rawClient;
};

using Backends = ::testing::Types<EnetBackend, InProcessBackend>;
struct BackendNames {
    template <class T> static std::string GetName(int) { return T::kName; }
};
TYPED_TEST_SUITE(HandOverTest, Backends, BackendNames);

TYPED_TEST(HandOverTest, TheRoomsObjectsOutliveTheMasterAndGoToTheNextOne) {
    Peer& a = this->Join();
    Peer& b = this->Join();
    Peer& c = this->Join();
    ASSERT_TRUE(this->AllSee(3));
    // A is player 1 and the master. Its character is its own, while the bot and the turret belong
    // to the room and are only held by A; the turret also takes A's input. B's character is there
    // to show that a bystander's object is left alone.
    const NetObjectId character = a.runner.Spawn("Prefabs/Character", kStart, 1);
    const NetObjectId bot = a.runner.Spawn("Prefabs/Bot", kStart, kNoPlayer, {}, kRoomOwned);
    const NetObjectId turret =
        a.runner.Spawn("Prefabs/Turret", kStart, 1, {}, kRoomOwned); // A's input drives it
    const NetObjectId theirs = b.runner.Spawn("Prefabs/Character", kStart, 2);
    ASSERT_NE(bot, kNoObject);
    ASSERT_NE(turret, kNoObject);
    ASSERT_TRUE(this->Until([&] { return c.runner.Objects().size() == 4; }));
    EXPECT_TRUE(c.runner.Objects().at(bot).roomOwned);
    EXPECT_FALSE(c.runner.Objects().at(character).roomOwned);
    EXPECT_EQ(c.runner.StateAuthority(bot), 1);
    // The master moves the bot: the others hold that pose, and the hand-over keeps it.
    const Pose moved{{4, 0, 2}, glm::quat(1, 0, 0, 0)};
    // The pose is offered again in each round of the wait, so one lost update cannot fail the
    // test.
    ASSERT_TRUE(this->Until([&] {
        a.runner.SetLocalPose(bot, moved);
        return c.runner.Objects().at(bot).pose.position == moved.position;
    }));
    // Clears what the joins and spawns recorded, so the sequence compared below holds only what
    // A's leaving sets off.
    b.events.sequence.clear();
    c.events.sequence.clear();

    a.runner.Shutdown();
    ASSERT_TRUE(this->Until([&] { return b.events.handed.size() == 2 && c.events.handed.size() == 2; }));
    // The wait above ends as soon as both hand-overs have arrived. This leaves time for a stray
    // extra event to spoil the exact comparison.
    this->Settle();
    for (Peer* p : {&b, &c}) {
        SCOPED_TRACE("player " + std::to_string(p->runner.LocalPlayer()));
        // One step: the leaver's own objects go, the master changes, the room's objects follow it.
        EXPECT_EQ(p->events.sequence, (std::vector<std::string>{"despawned " + Id(character), "left 1",
                                                                "master 2", "authority " + Id(bot) + " to 2",
                                                                "authority " + Id(turret) + " to 2"}));
        const auto& objects = p->runner.Objects();
        EXPECT_FALSE(objects.contains(character));
        ASSERT_TRUE(objects.contains(bot) && objects.contains(turret) && objects.contains(theirs));
        EXPECT_EQ(objects.at(bot).owner, 2);
        EXPECT_EQ(objects.at(bot).inputAuthority, kNoPlayer);
        EXPECT_EQ(objects.at(turret).owner, 2);
        EXPECT_EQ(objects.at(turret).inputAuthority, 2) << "the leaver's input goes with the object";
        EXPECT_EQ(objects.at(theirs).owner, 2);
        EXPECT_EQ(objects.at(bot).pose.position, moved.position);
        EXPECT_EQ(p->runner.StateAuthority(bot), 2);
    }
    EXPECT_TRUE(b.runner.HasStateAuthority(bot));
    EXPECT_FALSE(c.runner.HasStateAuthority(bot));

    // The new master moves it; its poses reach the others, smoothed afresh.
    const Pose target{{10, 0, -3}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))};
    ASSERT_TRUE(this->Until([&] {
        b.runner.SetLocalPose(bot, target);
        auto pose = c.runner.InterpolatedPose(bot);
        // C sees a smoothed pose that closes in on the target, so the test asks for a small
        // distance instead of equality.
        return pose && glm::distance(pose->position, target.position) < 1e-2f;
    }));
    EXPECT_FALSE(b.runner.InterpolatedPose(bot)) << "its owner does not smooth its own object";

    // And on: the next master leaves, and the last player holds them.
    b.runner.Shutdown();
    // C has counted since the start: two objects passed from A to B and the same two from B to C.
    ASSERT_TRUE(this->Until([&] { return c.events.handed.size() == 4; }));
    EXPECT_EQ(c.runner.StateAuthority(bot), 3);
    EXPECT_EQ(c.runner.Objects().at(turret).inputAuthority, 3);
    EXPECT_FALSE(c.runner.Objects().contains(theirs));
    EXPECT_TRUE(c.runner.IsMasterClient());
    EXPECT_TRUE(c.runner.Despawn(bot)) << "its owner may despawn it";
    c.runner.Shutdown();
    // When the last player leaves, the session is gone from the server's directory, so its objects
    // do not keep it alive.
    ASSERT_TRUE(this->Until([&] { return this->backend.Server().Directory().Count() == 0; }));
}

TYPED_TEST(HandOverTest, NobodyElseTakesAHandedObjectAndALateJoinerSeesItsOwner) {
    Peer& a = this->Join();
    Peer& b = this->Join();
    ASSERT_TRUE(this->AllSee(2));
    EXPECT_EQ(b.runner.Spawn("Prefabs/Bot", kStart, kNoPlayer, {}, kRoomOwned), kNoObject)
        << "only the master spawns the room's objects";
    const NetObjectId bot = a.runner.Spawn("Prefabs/Bot", kStart, kNoPlayer, {}, kRoomOwned);
    ASSERT_TRUE(this->Until([&] { return b.runner.Objects().contains(bot); }));
    a.runner.Shutdown();
    ASSERT_TRUE(this->Until([&] { return b.events.handed.size() == 1; }));
    const Pose target{{-6, 1, 8}, glm::quat(1, 0, 0, 0)};
    b.runner.SetLocalPose(bot, target);
    // No other peer is left to confirm that the pose reached the server, so the test waits for a
    // fixed time.
    this->Settle();

    // A hand-made client takes number 1 back: the bot's id still carries that number.
    RawClient& raw = this->JoinRaw();
    const auto* joined = raw.Find<protocol::Joined>();
    // The pointer is used up before the next wait, since polling may move the messages.
    ASSERT_EQ(joined->localPlayer, 1);
    // Ids are made of a player number and a serial. The new player 1 counting from the start could
    // make the bot's id again, so the server tells it where to begin: a bot with serial 1 makes
    // that 2.
    EXPECT_EQ(joined->firstSerial, ObjectIdSerial(bot) + 1) << "its ids pass the bot's";
    ASSERT_TRUE(this->Until([&] { return raw.Find<protocol::Spawned>() != nullptr; }));
    // The id still says 1 but the record says 2, so the owner has to be taken from the record.
    EXPECT_EQ(raw.Find<protocol::Spawned>()->record.owner, 2);
    // It may not move, despawn or claim the bot, nor spawn a room's object or in another's name.
    raw.Send(protocol::EncodeClient(protocol::TransformUpdate{
                 {{bot, 1, *PackedPose::Pack({{9, 9, 9}, glm::quat(1, 0, 0, 0)})}}}),
             Channel::Unreliable);
    raw.Send(protocol::EncodeClient(protocol::DespawnRequest{bot}));
    // Both records use ids under the sender's own number, so it is the claim that breaks the rule:
    // the first is a room's object from a client that is not the master, the second names player 2
    // as owner.
    protocol::SpawnRecord roomObject{MakeObjectId(1, 7), "Prefabs/Bot", kStart, kNoPlayer, {}, 1, true};
    protocol::SpawnRecord inAnothersName{
        MakeObjectId(1, 8), "Prefabs/Crate", kStart, kNoPlayer, {}, 2, false};
    raw.Send(protocol::EncodeClient(protocol::SpawnRequest{roomObject}));
    raw.Send(protocol::EncodeClient(protocol::SpawnRequest{inAnothersName}));
    // This call is allowed and follows the bad requests on the reliable channel, so once B hears
    // it the server has dealt with those. The pose went unreliably and has no such order, which is
    // why the test settles again before looking.
    raw.Send(protocol::EncodeClient(protocol::RpcRequest{protocol::RpcTargetKind::All, 0, bot, 3, true, {}}));
    ASSERT_TRUE(this->Until([&] { return !b.callers.empty(); })) << "the server went on serving";
    EXPECT_EQ(b.callers, std::vector<PlayerId>{1});
    this->Settle();
    EXPECT_EQ(b.runner.Objects().size(), 1u) << "neither spawn was taken";
    EXPECT_EQ(b.runner.Objects().at(bot).pose.position, target.position);
    EXPECT_TRUE(b.events.despawned.empty());
    EXPECT_FALSE(raw.disconnected) << "breaking a rule is dropped, not cut off";

    // A forged hand-over: a server's message from a client, so its sender is cut off.
    raw.Send(protocol::EncodeServer(protocol::AuthorityChanged{bot, 1, 1}));
    ASSERT_TRUE(this->Until([&] { return raw.disconnected && b.runner.ActivePlayers().size() == 1; }));
    EXPECT_EQ(b.events.handed.size(), 1u);
    EXPECT_EQ(b.runner.StateAuthority(bot), 2);
    // The client that was cut off had the number in the bot's id. Removing a leaver's objects by
    // that number instead of by owner would take the bot along.
    EXPECT_TRUE(b.runner.Objects().contains(bot)) << "the room's object stays";

    // An honest late joiner with number 1: it sees the current owner and the latest pose, and
    // its own objects get ids that do not collide with the bot's.
    Peer& d = this->Join();
    ASSERT_EQ(d.runner.LocalPlayer(), 1);
    ASSERT_TRUE(this->Until([&] { return d.runner.Objects().contains(bot); }));
    const auto& record = d.runner.Objects().at(bot);
    EXPECT_EQ(record.owner, 2);
    EXPECT_TRUE(record.roomOwned);
    EXPECT_EQ(record.pose.position, target.position);
    EXPECT_EQ(d.runner.StateAuthority(bot), 2);
    EXPECT_FALSE(d.runner.HasStateAuthority(bot));
    EXPECT_FALSE(d.runner.Despawn(bot));
    // Hand-over events tell of changes that happen while a player is present.
    EXPECT_TRUE(d.events.handed.empty()) << "learned from the record, not from a hand-over";
    const NetObjectId mine = d.runner.Spawn("Prefabs/Character", kStart, 1);
    ASSERT_NE(mine, kNoObject);
    EXPECT_NE(mine, bot);
    // Both ids carry player number 1, so B gets to see the new object beside the bot only if the
    // serials differ and the server accepted the spawn.
    ASSERT_TRUE(this->Until([&] { return b.runner.Objects().contains(mine); })) << "the server took it";
    EXPECT_EQ(b.runner.Objects().at(mine).owner, 1);
}
