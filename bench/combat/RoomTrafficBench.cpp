// What one client of a full room receives per second: 16 players, each with a character walking
// and turning (its pose sent at 30 Hz), part of them firing (a SpawnProjectileRPC 5 times a second
// each, every fourth shot a hit that sends AddDamagePartRpc on the victim). The session server runs
// on its own thread over loopback ENet, as the game's embedded server does; the clients are session
// runners polled at 60 frames a second on the benchmark's thread. The watched client talks to the
// server through a UDP relay that counts what its socket receives.
//
// Figures (KB = 1000 bytes), over a 5 s window after a 1 s warm-up:
//   recv_KBps       UDP payload the watched client receives (ENet's headers included)
//   recv_ip_KBps    the same with the 28 bytes of IPv4 and UDP headers of each datagram
//   datagrams_ps    datagrams it receives per second
//   poses_KBps, calls_KBps, rt_KBps, other_KBps
//                   the session's own messages to it, by kind (payload only, no ENet headers)
//   poses_ps, pose_msgs_ps, calls_ps
//                   poses, the messages carrying them, and calls it receives per second

#include "bench/combat/CountingTransport.h"
#include "bench/combat/UdpTap.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/RpcArgsWriter.h"
#include "engine/net/SessionRunner.h"
#include "engine/net/SessionServer.h"
#include "game/characters/CharacterCalls.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine::net;

namespace {

constexpr int kPlayers = 16;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kWarmUpSeconds = 1.0;
constexpr double kWindowSeconds = 5.0;
constexpr double kShotsPerSecond = 5.0;
constexpr int kShotsPerHit = 4;
constexpr int kHitDamage = 17;
constexpr float kWalkSpeed = 5.0f; // m/s, the character's walk
constexpr float kEyeHeight = 1.6f;
constexpr const char* kWeaponId = "ar_scout_carbine";
constexpr const char* kTemplate = "Prefabs/Characters/Player";
constexpr double kKilo = 1000.0;
constexpr std::size_t kIpUdpHeaderBytes = 28;

using Clock = std::chrono::steady_clock;

// The session server on its own thread, as EmbeddedServer runs it, sending through a counter.
class ServerThread {
public:
    static std::unique_ptr<ServerThread> Start() {
        auto enet = EnetTransport::Listen("127.0.0.1", 0, 64);
        if (!enet)
            return nullptr;
        std::unique_ptr<ServerThread> s(new ServerThread(std::move(enet)));
        s->thread_ = std::thread([raw = s.get()] { raw->Run(); });
        return s;
    }
    ~ServerThread() {
        running_ = false;
        thread_.join();
    }
    std::uint16_t Port() const { return enet_->Port(); }
    const CountingTransport& Counter() const { return counting_; }

private:
    explicit ServerThread(std::unique_ptr<EnetTransport> enet)
        : enet_(std::move(enet)), counting_(*enet_), server_(counting_) {}
    void Run() {
        while (running_.load(std::memory_order_relaxed)) {
            TransportEvent event;
            if (enet_->Wait(event, 5)) {
                counting_.Seen(event);
                server_.Handle(event);
            }
            server_.Service();
        }
    }

    std::unique_ptr<EnetTransport> enet_;
    CountingTransport counting_;
    SessionServer server_;
    std::atomic<bool> running_{true};
    std::thread thread_;
};

// One player: a session runner with a character walking a circle around the arena's middle.
struct Fighter {
    std::unique_ptr<SessionRunner> runner = std::make_unique<SessionRunner>();
    NetObjectId character = kNoObject;
    bool firing = false;
    bool started = false;
    bool ok = false;
    float radius = 0.0f;
    float phase = 0.0f;
    double nextShot = 0.0;
    int shots = 0;

    Pose PoseAt(double t) const {
        const float angle = phase + static_cast<float>(t) * kWalkSpeed / radius;
        const glm::vec3 position(25.0f + radius * std::cos(angle), 3.0f, 25.0f + radius * std::sin(angle));
        // Facing along the walk (the tangent), so the body turns all the time.
        const float yaw = std::atan2(-std::sin(angle), std::cos(angle));
        return {position, glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f))};
    }
};

struct Room {
    std::vector<Fighter> fighters = std::vector<Fighter>(kPlayers);

    void PollAll() {
        for (Fighter& f : fighters)
            f.runner->Poll();
    }

    bool Join(Fighter& f, std::uint16_t port, Clock::time_point deadline) {
        StartGameArgs args;
        args.sessionName = "Combat traffic";
        args.playerCount = kPlayers;
        args.port = port;
        f.runner->StartGame(args, [&f](const StartGameResult& r) {
            f.started = true;
            f.ok = r.ok;
        });
        while (!f.started && Clock::now() < deadline) {
            PollAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return f.ok;
    }

    // Every runner sees every character.
    bool AllSeeAll(Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            PollAll();
            bool all = true;
            for (const Fighter& f : fighters)
                all = all && f.runner->Objects().size() == kPlayers;
            if (all)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // One frame at time t: every character moves and turns, the firing ones shoot.
    void Frame(double t, std::size_t& index) {
        for (Fighter& f : fighters) {
            const Pose pose = f.PoseAt(t);
            f.runner->SetLocalPose(f.character, pose);
            if (!f.firing || t < f.nextShot)
                continue;
            f.nextShot += 1.0 / kShotsPerSecond;
            RpcArgsWriter shot;
            shot.Vec3(pose.position + glm::vec3(0.0f, kEyeHeight, 0.0f))
                .Vec3(pose.rotation * glm::vec3(0.0f, 0.05f, 1.0f))
                .String(kWeaponId)
                .Int(f.runner->LocalPlayer());
            f.runner->SendRpc({f.character, game::CharacterCalls::SpawnProjectileRPC, shot.Bytes(),
                               RpcTarget::All(), true, true});
            if (++f.shots % kShotsPerHit == 0) {
                // The shooter's peer hands the damage to the victim's copy, which tells everyone.
                const Fighter& victim = fighters[++index % fighters.size()];
                RpcArgsWriter damage;
                damage.Int(f.runner->LocalPlayer()).Int(kHitDamage);
                f.runner->SendRpc({victim.character, game::CharacterCalls::AddDamagePartRpc, damage.Bytes(),
                                   RpcTarget::All(), true, true});
            }
        }
        PollAll();
    }
};

double PerSecondK(std::uint64_t bytes, double seconds) {
    return static_cast<double>(bytes) / seconds / kKilo;
}

// state.range(0): how many of the 16 characters fire. The watched client (the first) fires only
// when all do, so it hears every other shooter.
void BM_RoomTrafficPerClient(benchmark::State& state) {
    const int firing = static_cast<int>(state.range(0));
    auto server = ServerThread::Start();
    auto tap = server ? UdpTap::Open(server->Port()) : nullptr;
    if (!tap) {
        state.SkipWithError("cannot open loopback sockets");
        return;
    }
    Room room;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < kPlayers; ++i) {
        Fighter& f = room.fighters[static_cast<std::size_t>(i)];
        f.radius = 4.0f + 1.2f * static_cast<float>(i);
        f.phase = 0.7f * static_cast<float>(i);
        f.firing = i >= kPlayers - firing;
        f.nextShot = 0.013 * i;
        if (!room.Join(f, i == 0 ? tap->Port() : server->Port(), deadline)) {
            state.SkipWithError("a player could not join");
            return;
        }
        f.character = f.runner->Spawn(kTemplate, f.PoseAt(0.0), f.runner->LocalPlayer());
    }
    if (!room.AllSeeAll(deadline)) {
        state.SkipWithError("the characters did not reach every player");
        return;
    }

    for (auto _ : state) {
        const auto start = Clock::now();
        std::size_t victim = 0;
        UdpTap::Counts wireBefore{};
        std::array<CountingTransport::Counts, CountingTransport::KindCount> before{};
        std::uint64_t posesBefore = 0;
        bool measuring = false;
        for (int frame = 0;; ++frame) {
            const double t = frame * kFrameSeconds;
            if (!measuring && t >= kWarmUpSeconds) {
                measuring = true;
                wireBefore = tap->ToClient();
                posesBefore = server->Counter().PosesSent();
                for (int k = 0; k < CountingTransport::KindCount; ++k)
                    before[static_cast<std::size_t>(k)] =
                        server->Counter().Sent(static_cast<CountingTransport::Kind>(k));
            }
            if (t >= kWarmUpSeconds + kWindowSeconds)
                break;
            room.Frame(t, victim);
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>((frame + 1) * kFrameSeconds)));
        }
        const UdpTap::Counts wire = tap->ToClient();
        const std::uint64_t bytes = wire.bytes - wireBefore.bytes;
        const std::uint64_t datagrams = wire.datagrams - wireBefore.datagrams;
        auto sent = [&](CountingTransport::Kind k) {
            const auto now = server->Counter().Sent(k);
            const auto& then = before[static_cast<std::size_t>(k)];
            return CountingTransport::Counts{now.bytes - then.bytes, now.messages - then.messages};
        };
        state.counters["recv_KBps"] = PerSecondK(bytes, kWindowSeconds);
        state.counters["recv_ip_KBps"] = PerSecondK(bytes + datagrams * kIpUdpHeaderBytes, kWindowSeconds);
        state.counters["datagrams_ps"] = static_cast<double>(datagrams) / kWindowSeconds;
        state.counters["poses_KBps"] = PerSecondK(sent(CountingTransport::Poses).bytes, kWindowSeconds);
        state.counters["calls_KBps"] = PerSecondK(sent(CountingTransport::Calls).bytes, kWindowSeconds);
        state.counters["rt_KBps"] = PerSecondK(sent(CountingTransport::RoundTrips).bytes, kWindowSeconds);
        state.counters["other_KBps"] = PerSecondK(sent(CountingTransport::Other).bytes, kWindowSeconds);
        state.counters["pose_msgs_ps"] =
            static_cast<double>(sent(CountingTransport::Poses).messages) / kWindowSeconds;
        state.counters["poses_ps"] =
            static_cast<double>(server->Counter().PosesSent() - posesBefore) / kWindowSeconds;
        state.counters["calls_ps"] =
            static_cast<double>(sent(CountingTransport::Calls).messages) / kWindowSeconds;
    }
    for (Fighter& f : room.fighters)
        f.runner->Shutdown();
}
BENCHMARK(BM_RoomTrafficPerClient)
    ->ArgName("firing")
    ->Arg(0)
    ->Arg(8)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
