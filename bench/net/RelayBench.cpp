// The session server relaying 64-byte remote calls in rooms of 8 peers, everything on one thread
// (server and clients share one core). The figure is deliveries to receivers per second.

#include "engine/net/EmbeddedServer.h"
#include "engine/net/InProcessHub.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/SessionRunner.h"
#include "engine/net/SessionServer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine::net;

namespace {

// Measures how fast a session server passes remote calls between peers, once over an embedded
// server on the loopback address and once through an in-process hub. Each benchmark builds its
// server, gives Harness a way to pump it and a way to point clients at it, then calls Setup and,
// if that succeeds, Run. Nothing runs in the background for the harness: progress comes from
// PumpAll, and one shared counter of received calls tells Run when a batch is complete.
constexpr int kPeersPerRoom = 8;
constexpr int kCallsPerPeer = 64; // per iteration
constexpr std::size_t kPayload = 64;

struct Room {
    std::vector<std::unique_ptr<SessionRunner>> peers;
};

struct Harness {
    std::function<void()> pumpServer;
    std::function<void(StartGameArgs&)> configure;
    std::vector<Room> rooms;
    std::uint64_t delivered = 0;

    // Gives the server one turn and then polls each client. Waiting code has to keep calling this,
    // since a plain wait would stop both sides on the single thread.
    void PumpAll() {
        pumpServer();
        for (auto& room : rooms)
            for (auto& p : room.peers)
                p->Poll();
    }

    bool Setup(int roomCount) {
        for (int r = 0; r < roomCount; ++r) {
            Room& room = rooms.emplace_back();
            for (int i = 0; i < kPeersPerRoom; ++i) {
                room.peers.push_back(std::make_unique<SessionRunner>());
                SessionRunner* runner = room.peers.back().get();
                // The handler keeps a pointer to this Harness, so the Harness must stay where it
                // is while its runners live. A plain integer is enough for the count because
                // polling happens on one thread.
                runner->SetFallbackRpcHandler([this](const IncomingRpc&) { ++delivered; });
                StartGameArgs args;
                args.sessionName = "Bench " + std::to_string(r);
                args.playerCount = kPeersPerRoom;
                configure(args);
                bool done = false, ok = false;
                runner->StartGame(args, [&](const StartGameResult& res) {
                    done = true;
                    ok = res.ok;
                });
                // Peers join one at a time. A refused start and a timeout both leave ok false, so
                // one check covers them.
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!done && std::chrono::steady_clock::now() < deadline)
                    PumpAll();
                if (!ok)
                    return false;
            }
        }
        // Let every room see all its players.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // A peer that joined early learns of later ones only through more pumping, so the rooms
        // count as ready once each runner lists 8 active players.
        while (std::chrono::steady_clock::now() < deadline) {
            PumpAll();
            bool all = true;
            for (auto& room : rooms)
                for (auto& p : room.peers)
                    all = all && p->ActivePlayers().size() == kPeersPerRoom;
            if (all)
                return true;
        }
        return false;
    }

    void Run(benchmark::State& state) {
        std::vector<std::uint8_t> payload(kPayload, 0x5A);
        // Each call counts as 7 deliveries, one for each other peer: one room gives 8 * 64 * 7 =
        // 3584 per iteration, four rooms 14336.
        const std::uint64_t perIteration =
            static_cast<std::uint64_t>(rooms.size()) * kPeersPerRoom * kCallsPerPeer * (kPeersPerRoom - 1);
        std::uint64_t target = delivered;
        for (auto _ : state) {
            for (auto& room : rooms)
                for (auto& p : room.peers)
                    for (int i = 0; i < kCallsPerPeer; ++i)
                        p->SendRpc({1, 1, payload, RpcTarget::All()});
            target += perIteration;
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (delivered < target && std::chrono::steady_clock::now() < deadline)
                PumpAll();
            if (delivered < target) {
                state.SkipWithError("deliveries stalled");
                return;
            }
        }
        // Taking the expected total back off target gives the count at the start of the run, so
        // only deliveries made since then are reported.
        state.SetItemsProcessed(
            static_cast<std::int64_t>(delivered - (target - perIteration * state.iterations())));
        state.counters["deliveries_per_s"] = benchmark::Counter(
            static_cast<double>(perIteration * state.iterations()), benchmark::Counter::kIsRate);
    }
};

void BM_RelayEnet(benchmark::State& state) {
    auto server = EmbeddedServer::Start(0, "127.0.0.1");
    if (!server) {
        state.SkipWithError("cannot listen");
        return;
    }
    // Declared after the server, so the runners are destroyed while the server still exists.
    Harness h;
    h.pumpServer = [&] { server->Poll(); };
    h.configure = [&](StartGameArgs& a) { a.port = server->Port(); };
    if (!h.Setup(static_cast<int>(state.range(0)))) {
        state.SkipWithError("rooms did not fill");
        return;
    }
    h.Run(state);
}
BENCHMARK(BM_RelayEnet)->Arg(1)->Arg(4)->ArgName("rooms")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RelayInProcess(benchmark::State& state) {
    InProcessHub hub;
    auto transport = hub.Listen();
    SessionServer server(*transport);
    Harness h;
    h.pumpServer = [&] { server.Service(); };
    h.configure = [&](StartGameArgs& a) { a.hub = &hub; };
    if (!h.Setup(static_cast<int>(state.range(0)))) {
        state.SkipWithError("rooms did not fill");
        return;
    }
    h.Run(state);
}
BENCHMARK(BM_RelayInProcess)->Arg(1)->Arg(4)->ArgName("rooms")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
