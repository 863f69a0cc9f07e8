// Hostile and broken clients against a real session server on loopback ENet: the server drops or
// disconnects them and goes on serving the honest players.

#include "NetTestSupport.h"
#include "engine/core/Log.h"
#include "engine/net/ByteWriter.h"

#include <gtest/gtest.h>
#include <random>

using namespace nettest;
using namespace engine::net;
using namespace engine::net::protocol;
using namespace std::chrono_literals;

namespace {

// How far a raw client gets before its bad bytes go out: nothing sent, a Hello sent, or a Hello
// and a join of "Arena". Connect() turns the value into those messages, so the same kind of packet
// can be tried in different session states.
enum class Prelude { None, Hello, Joined };

// One packet that must get its sender disconnected. An empty `refusal` means only that the test
// does not look at what the server said first.
struct BadCase {
    std::string name;
    Prelude prelude;
    std::vector<std::uint8_t> bytes;
    std::string refusal; // the Refused reason expected before the disconnect, if any
};

// Writes the type byte and then exactly what the body writes, so a packet can claim lengths and
// counts that its own data does not back.
std::vector<std::uint8_t> WithType(MessageType type, const std::function<void(ByteWriter&)>& body) {
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(type));
    body(w);
    return w.Take();
}

std::vector<BadCase> Corpus() {
    std::vector<BadCase> corpus;
    // The fixed seed gives the same junk on every run, so a failing case can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 4; ++i) {
        // 1 + rng() % 200 gives 1 to 200 bytes, never none, so junk[0] exists when it is
        // overwritten.
        std::vector<std::uint8_t> junk(1 + rng() % 200);
        for (auto& b : junk)
            b = static_cast<std::uint8_t>(rng());
        junk[0] = static_cast<std::uint8_t>(0xA0 + i); // never a valid type
        corpus.push_back(
            {"random bytes " + std::to_string(i), i % 2 ? Prelude::Joined : Prelude::None, junk, ""});
    }
    corpus.push_back({"empty packet", Prelude::Hello, {}, ""});
    auto hello = EncodeClient(Hello{});
    corpus.push_back({"truncated hello", Prelude::None, {hello.begin(), hello.begin() + 3}, ""});
    auto join = EncodeClient(JoinOrCreate{"Arena", {{"GAME_MODE", std::int32_t{0}}}, 4});
    corpus.push_back({"truncated join", Prelude::Hello, {join.begin(), join.end() - 2}, ""});
    corpus.push_back({"join with a huge property count", Prelude::Hello,
                      WithType(MessageType::JoinOrCreate,
                               [](ByteWriter& w) {
                                   w.String("Arena");
                                   // Claims 4294967295 properties and ends there: a reader that
                                   // reserved space from the count before looking at the bytes
                                   // left would ask for a huge allocation.
                                   w.U32(0xFFFFFFFF);
                               }),
                      ""});
    corpus.push_back({"join with a huge name length", Prelude::Hello,
                      WithType(MessageType::JoinOrCreate,
                               [](ByteWriter& w) {
                                   // Stands where the session name's length belongs. It is so near
                                   // the 32-bit maximum that a bounds check done in 32 bits could
                                   // wrap: 0xFFFFFFF0 + 0x10 gives 0.
                                   w.U32(0xFFFFFFF0);
                                   w.String("x");
                               }),
                      ""});
    corpus.push_back({"call with a huge payload length", Prelude::Joined,
                      WithType(MessageType::Rpc,
                               [](ByteWriter& w) {
                                   w.U8(0);
                                   w.I32(0);
                                   w.U32(1);
                                   w.U16(1);
                                   w.Bool(true);
                                   w.U32(0x7FFFFFFF);
                               }),
                      ""});
    corpus.push_back({"poses with an object serial longer than needed", Prelude::Joined,
                      WithType(MessageType::Transform,
                               [](ByteWriter& w) {
                                   w.U8(1);    // one pose
                                   w.U8(3);    // owner
                                   // Seven bits a byte, low part first: 0x81 is 1 with the "more
                                   // follows" bit set and 0x00 adds 0 << 7, so the pair says 1, as
                                   // the single byte 0x01 would. The longer form of the same
                                   // number must be rejected.
                                   w.U8(0x81); // serial 1 ...
                                   w.U8(0x00); // ... in two bytes
                                   w.U16(1);   // tick, no pitch, no roll
                                   for (int i = 0; i < 4; ++i)
                                       w.U16(0);
                               }),
                      ""});
    corpus.push_back({"spawn with an oversized template name", Prelude::Joined,
                      WithType(MessageType::Spawn,
                               [](ByteWriter& w) {
                                   w.U32(MakeObjectId(3, 1));
                                   w.String(std::string(limits::kMaxTemplateName + 1, 'T'));
                               }),
                      ""});
    corpus.push_back({"server message from a client", Prelude::Joined, EncodeServer(PlayerLeft{1}), ""});
    auto leave = EncodeClient(Leave{});
    leave.push_back(0);
    corpus.push_back({"trailing bytes", Prelude::Joined, leave, ""});
    // This case and the next two are well-formed messages that come too early. Calling or spawning
    // without having joined ends the connection just as garbage does.
    corpus.push_back({"call before hello", Prelude::None, EncodeClient(RpcRequest{}), ""});
    corpus.push_back({"call before join", Prelude::Hello, EncodeClient(RpcRequest{}), ""});
    corpus.push_back({"spawn before join", Prelude::Hello, EncodeClient(SpawnRequest{}), ""});
    corpus.push_back({"wrong protocol version", Prelude::None, EncodeClient(Hello{kMagic, kVersion + 1}),
                      "bad protocol version"});
    // A wrong magic number is refused with the same text as a wrong version.
    corpus.push_back(
        {"wrong magic", Prelude::None, EncodeClient(Hello{0x12345678, kVersion}), "bad protocol version"});
    return corpus;
}

class HostileClientTest : public ::testing::Test {
protected:
    // The players join one after the other, so `a` is in before `b`. The session has four places,
    // which leaves room for a raw client to join as well.
    void SetUp() override {
        backend.Start();
        ASSERT_TRUE(backend.server);
        for (auto* r : {&a, &b}) {
            StartGameArgs args;
            args.sessionName = "Arena";
            args.playerCount = 4;
            backend.Configure(args);
            bool ok = false;
            r->StartGame(args, [&](const StartGameResult& res) { ok = res.ok; });
            ASSERT_TRUE(Until([&] { return ok; }));
        }
        // Only `b` listens and only the call's number is kept: ExpectServerStillServes() sends
        // from `a` and looks for its number here.
        b.SetFallbackRpcHandler([this](const IncomingRpc& rpc) { received.push_back(rpc.rpcId); });
    }

    void Step() {
        backend.Pump();
        a.Poll();
        b.Poll();
    }
    bool Until(const std::function<bool()>& done) {
        return PumpUntil([this] { Step(); }, done, 10s);
    }

    // A client with a bare transport in place of a SessionRunner, so it can send any bytes in any
    // order. `messages` keeps what decodes; StepRaw() passes over the rest.
    struct Raw {
        std::unique_ptr<Transport> transport;
        PeerId server = 0;
        bool connected = false, disconnected = false;
        std::vector<ServerMessage> messages;
    };

    // Takes every waiting event before it returns, then flushes what the test has queued. Bytes
    // given to Send() therefore need a later StepRaw() to be sure of leaving.
    void StepRaw(Raw& raw) {
        Step();
        TransportEvent e;
        while (raw.transport->Poll(e)) {
            if (e.kind == TransportEvent::Kind::Connected)
                raw.connected = true;
            else if (e.kind == TransportEvent::Kind::Disconnected)
                raw.disconnected = true;
            else if (auto m = DecodeServer(e.data))
                raw.messages.push_back(std::move(*m));
        }
        raw.transport->Flush();
    }

    // The honest players still talk to each other through the server (a raw client that stays
    // connected is serviced meanwhile).
    void ExpectServerStillServes(const std::string& context, Raw* raw = nullptr, std::size_t players = 2) {
        // Static, so the numbers keep rising from one check to the next and a late call from an
        // earlier check cannot pass for this one.
        static std::uint16_t nextId = 1000;
        std::uint16_t id = nextId++;
        a.SendRpc({1, id, {}, RpcTarget::All()});
        auto step = [&] { raw ? StepRaw(*raw) : Step(); };
        EXPECT_TRUE(PumpUntil(
            step, [&] { return !received.empty() && received.back() == id; }, 10s))
            << context;
        // The player lists must settle too: at 2 once a bad client is gone, at 3 while a
        // rule-breaker that joined is still in.
        EXPECT_TRUE(PumpUntil(
            step, [&] { return a.ActivePlayers().size() == players && b.ActivePlayers().size() == players; },
            10s))
            << context;
    }

    // Only a joined prelude waits for an answer, and any first server message will do. After a
    // bare Hello it returns at once; the bad bytes follow on the same reliable channel, so they
    // arrive behind it.
    Raw Connect(Prelude prelude) {
        Raw raw;
        raw.transport = backend.RawClient(raw.server);
        EXPECT_TRUE(PumpUntil([&] { StepRaw(raw); }, [&] { return raw.connected; }));
        if (prelude != Prelude::None)
            Send(raw, EncodeClient(Hello{}));
        if (prelude == Prelude::Joined) {
            Send(raw, EncodeClient(JoinOrCreate{"Arena", {}, 4}));
            EXPECT_TRUE(PumpUntil([&] { StepRaw(raw); }, [&] { return !raw.messages.empty(); }));
        }
        return raw;
    }
    void Send(Raw& raw, const std::vector<std::uint8_t>& bytes) {
        raw.transport->Send(raw.server, Channel::Reliable, bytes);
    }

    // Declared before the runners and so destroyed after them: they go while the server still
    // exists.
    EnetBackend backend;
    SessionRunner a, b;
    std::vector<std::uint16_t> received;
};

} // namespace

TEST_F(HostileClientTest, MalformedPacketsDisconnectTheirSenderOnly) {
    // Every case meets the same server and the same two players, so harm left behind by one shows
    // in the check that follows it.
    for (const auto& c : Corpus()) {
        Raw raw = Connect(c.prelude);
        Send(raw, c.bytes);
        ASSERT_TRUE(PumpUntil([&] { StepRaw(raw); }, [&] { return raw.disconnected; }, 5s))
            << c.name << ": sender not disconnected";
        if (!c.refusal.empty()) {
            ASSERT_FALSE(raw.messages.empty()) << c.name;
            // The refusal has to be the last message before the disconnect, hence back().
            auto* refused = std::get_if<Refused>(&raw.messages.back());
            ASSERT_TRUE(refused) << c.name;
            EXPECT_EQ(refused->reason, c.refusal);
        }
        ExpectServerStillServes(c.name);
    }
    EXPECT_EQ(backend.Server().ConnectionCount(), 2u);
}

TEST_F(HostileClientTest, RuleBreakingMessagesInASessionAreDroppedAndLogged) {
    std::vector<std::string> lines;
    engine::log::SetSink(
        [&](engine::log::Level, std::string_view, std::string_view line) { lines.emplace_back(line); });
    Pose pose;
    NetObjectId owned = a.Spawn("Prefabs/Character", pose, 1);
    ASSERT_TRUE(Until([&] { return b.Objects().contains(owned); }));
    struct Spy : SessionListener {
        int despawns = 0, spawns = 0;
        void OnObjectDespawned(SessionRunner&, NetObjectId) override { ++despawns; }
        void OnObjectSpawned(SessionRunner&, const SpawnRecord&) override { ++spawns; }
    } spy;
    // Added only after `owned` has reached `b`, so that spawn is not counted and both counters can
    // be held to zero.
    b.AddListener(&spy);

    Raw raw = Connect(Prelude::Joined);
    Send(raw, EncodeClient(DespawnRequest{owned})); // not its object
    Send(raw, EncodeClient(TransformUpdate{
                  {{owned, 1, *PackedPose::Pack({{9, 9, 9}, glm::quat(1, 0, 0, 0)})}}})); // likewise
    Send(raw, EncodeClient(
                  SpawnRequest{SpawnRecord{MakeObjectId(1, 77), "Prefabs/Fake", pose, 1, {}}})); // foreign id
    Send(raw, EncodeClient(RpcRequest{RpcTargetKind::Player, 9, 1, 1, true, {}})); // nobody there
    // The raw client has joined, so three players are expected. Passing it in also lets StepRaw()
    // flush its four messages and notice a disconnect.
    ExpectServerStillServes("after rule-breaking messages", &raw, 3);
    EXPECT_EQ(spy.despawns, 0);
    EXPECT_EQ(spy.spawns, 0);
    // `owned` was spawned at the default pose, so a zero position shows that the {9, 9, 9} update
    // was not passed on.
    EXPECT_EQ(b.Objects().at(owned).pose.position, glm::vec3(0.0f));
    EXPECT_FALSE(raw.disconnected) << "breaking a rule is not garbage: the peer stays";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("despawn of object") != std::string::npos;
    }));
    b.RemoveListener(&spy);
    engine::log::SetSink({});
}
