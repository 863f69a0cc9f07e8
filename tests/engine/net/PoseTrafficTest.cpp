// Replicated poses as a third player's connection sees them: the server gathers several players'
// poses into one message, copies still move smoothly, a pose that stops changing is sent three
// times and then no more, poses that are not finite are refused at the sender and faraway ones
// arrive clamped to the range.

#include "NetTestSupport.h"
#include "engine/core/Log.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

using namespace nettest;
using namespace engine::net;
using namespace engine::net::protocol;
using namespace std::chrono_literals;

namespace {

class PoseTraffic : public ::testing::Test {
protected:
    void SetUp() override {
        backend.Start();
        for (SessionRunner* r : {&a, &b}) {
            StartGameArgs args;
            args.sessionName = "Poses";
            args.playerCount = 4;
            backend.Configure(args);
            bool ok = false;
            r->StartGame(args, [&](const StartGameResult& res) { ok = res.ok; });
            ASSERT_TRUE(Until([&] { return ok; }));
        }
        raw = backend.RawClient(rawServer);
        ASSERT_TRUE(Until([&] { return rawConnected; }));
        raw->Send(rawServer, Channel::Reliable, EncodeClient(Hello{}));
        raw->Send(rawServer, Channel::Reliable, EncodeClient(JoinOrCreate{"Poses", {}, 4}));
        ASSERT_TRUE(Until([&] { return a.ActivePlayers().size() == 3; }));
    }
    void TearDown() override { engine::log::SetSink({}); }

    void Step() {
        backend.Pump();
        a.Poll();
        b.Poll();
        TransportEvent e;
        while (raw && raw->Poll(e)) {
            if (e.kind == TransportEvent::Kind::Connected)
                rawConnected = true;
            else if (e.kind == TransportEvent::Kind::Received)
                if (auto m = DecodeServer(e.data); m && std::holds_alternative<TransformRelay>(*m))
                    relays.push_back(std::get<TransformRelay>(*m));
        }
    }
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        return PumpUntil([this] { Step(); }, done, timeout);
    }
    // Steps for a while, calling `each` first every time.
    void For(
        std::chrono::milliseconds span, const std::function<void()>& each = [] {}) {
        const auto end = std::chrono::steady_clock::now() + span;
        Until(
            [&] {
                each();
                return std::chrono::steady_clock::now() > end;
            },
            span + 1s);
    }
    // The poses of one object the raw player received, in order.
    std::vector<PackedPose> PosesOf(NetObjectId id) const {
        std::vector<PackedPose> found;
        for (const TransformRelay& relay : relays)
            for (const TransformState& s : relay.states)
                if (s.objectId == id)
                    found.push_back(s.pose);
        return found;
    }

    InProcessBackend backend;
    SessionRunner a, b;
    std::unique_ptr<Transport> raw;
    PeerId rawServer = 0;
    bool rawConnected = false;
    std::vector<TransformRelay> relays;
};

TEST_F(PoseTraffic, PosesOfSeveralPlayersTravelTogether) {
    const NetObjectId ours = a.Spawn("Prefabs/Character", {}, a.LocalPlayer());
    const NetObjectId theirs = b.Spawn("Prefabs/Character", {}, b.LocalPlayer());
    ASSERT_TRUE(Until([&] { return a.Objects().contains(theirs) && b.Objects().contains(ours); }));
    float x = 0.0f;
    For(500ms, [&] {
        x += 0.01f;
        a.SetLocalPose(ours, {{x, 0, 0}, glm::quat(1, 0, 0, 0)});
        b.SetLocalPose(theirs, {{0, 0, x}, glm::quat(1, 0, 0, 0)});
    });
    std::size_t together = 0;
    std::size_t poses = 0;
    for (const TransformRelay& relay : relays) {
        together += relay.states.size() >= 2 ? 1 : 0;
        poses += relay.states.size();
    }
    EXPECT_GT(together, 0u) << "the poses of two players in one message";
    EXPECT_LT(relays.size(), poses);
    ASSERT_FALSE(PosesOf(ours).empty());
    ASSERT_FALSE(PosesOf(theirs).empty());
    // Each player hears only the other's pose.
    ASSERT_TRUE(Until([&] { return b.InterpolatedPose(ours) && a.InterpolatedPose(theirs); }));
    EXPECT_FALSE(a.InterpolatedPose(ours));
    EXPECT_FALSE(b.InterpolatedPose(theirs));
}

TEST_F(PoseTraffic, CopiesMoveSmoothlyThroughTheGatheredPoses) {
    const NetObjectId id = a.Spawn("Prefabs/Character", {}, a.LocalPlayer());
    ASSERT_TRUE(Until([&] { return b.Objects().contains(id); }));
    // Walking along +X at an even pace of 6 m/s of the clock: the copy's path must go forward only,
    // with neither jumps back (a late message making it overshoot and correct) nor ahead (a hold,
    // then a snap to where the object is by then). Speeds are read over spans of the clock, so a
    // busy machine that runs the loop seldom does not read as a snap.
    constexpr float kSpeed = 6.0f;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto secondsSince = [](Clock::time_point t) {
        return std::chrono::duration<float>(Clock::now() - t).count();
    };
    float x = 0.0f;
    std::vector<std::pair<float, float>> seen; // (seconds, position)
    For(1200ms, [&] {
        x = kSpeed * secondsSince(start);
        a.SetLocalPose(id, {{x, 0, 0}, glm::quat(1, 0, 0, 0)});
        if (auto p = b.InterpolatedPose(id))
            seen.emplace_back(secondsSince(start), p->position.x);
    });
    ASSERT_GT(seen.size(), 20u);
    float path = 0.0f;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i].second, seen[i - 1].second - 0.01f) << "sample " << i;
        path += std::abs(seen[i].second - seen[i - 1].second);
    }
    // No hold and snap: from one sample to the next the copy moves about as far as the walk went
    // meanwhile. A busy machine can make the copy's clock step ahead by less than one relay
    // interval (33 ms) at once; a hold of two intervals or more, then a snap, is a fault.
    constexpr float kRelaySeconds = 0.034f;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const float span = seen[i].first - seen[i - 1].first;
        EXPECT_LT(seen[i].second - seen[i - 1].second, kSpeed * (2.0f * span + kRelaySeconds) + 0.02f)
            << "sample " << i;
    }
    const float travelled = seen.back().second - seen.front().second;
    EXPECT_GT(travelled, 0.5f * x) << "the copy keeps up, 100 ms behind";
    EXPECT_LT(path, travelled * 1.05f + 0.02f) << "no back and forth";
}

TEST_F(PoseTraffic, APoseThatStopsChangingIsSentThreeTimesThenNoMore) {
    const NetObjectId id = a.Spawn("Prefabs/Crate", {}, kNoPlayer);
    ASSERT_TRUE(Until([&] { return b.Objects().contains(id); }));
    const Pose rest{{3, 0, 4}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))};
    For(400ms, [&] { a.SetLocalPose(id, rest); });
    const auto poses = PosesOf(id);
    ASSERT_EQ(poses.size(), 1u + SessionRunner::kSettledPoseRepeats);
    for (const PackedPose& p : poses)
        EXPECT_EQ(p, *PackedPose::Pack(rest));
    // A change smaller than the packing shows is no change.
    For(200ms, [&] { a.SetLocalPose(id, {rest.position + glm::vec3(0.001f, 0, 0), rest.rotation}); });
    EXPECT_EQ(PosesOf(id).size(), poses.size());
    EXPECT_EQ(b.Objects().at(id).pose, PackedPose::Pack(rest)->Unpack());
}

TEST_F(PoseTraffic, NonFinitePosesAreRefusedAndFarawayOnesClamped) {
    std::vector<std::string> warnings;
    engine::log::SetSink([&](engine::log::Level level, std::string_view, std::string_view line) {
        if (level >= engine::log::Level::Warning)
            warnings.emplace_back(line);
    });
    const NetObjectId id = a.Spawn("Prefabs/Crate", {}, kNoPlayer);
    ASSERT_TRUE(Until([&] { return b.Objects().contains(id); }));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    For(200ms, [&] { a.SetLocalPose(id, {{nan, 0, 0}, glm::quat(1, 0, 0, 0)}); });
    For(100ms, [&] { a.SetLocalPose(id, {{1, 0, 0}, glm::quat(0, 0, 0, 0)}); });
    EXPECT_TRUE(PosesOf(id).empty()) << "nothing sent for a NaN position or a zero rotation";
    EXPECT_EQ(warnings.size(), 1u) << "reported once, not every frame";
    EXPECT_FALSE(b.InterpolatedPose(id));

    const Pose far{{1000, 2, -1000}, glm::quat(1, 0, 0, 0)};
    ASSERT_TRUE(Until([&] {
        a.SetLocalPose(id, far);
        return b.Objects().at(id).pose.position.x > 300.0f;
    }));
    EXPECT_EQ(b.Objects().at(id).pose.position, glm::vec3(327.67f, 2, -327.67f));
}

} // namespace
