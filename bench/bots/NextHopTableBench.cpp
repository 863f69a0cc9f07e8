// The next-hop table of 1,024 waypoints with about four links each (a 32 x 32 grid, 4 apart with
// up to 0.3 of jitter, linked to the grid neighbours both ways; target at most 50 ms), on one
// thread and on the default number. After the figures, the literal per-pair search on the same
// graph, for as long as --literal-seconds allows (60 by default; 0 leaves it out).

#include "game/bots/LiteralPathSearch.h"
#include "game/bots/NextHopTable.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/geometric.hpp>
#include <random>

namespace {

game::WaypointGraph GridGraph() {
    constexpr int kSide = 32;
    game::WaypointGraph g;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    for (int i = 0; i < kSide * kSide; ++i)
        g.positions.emplace_back(static_cast<float>(i % kSide) * 4.0f + jitter(random), 0.0f,
                                 static_cast<float>(i / kSide) * 4.0f + jitter(random));
    g.links.resize(g.positions.size());
    g.distances.resize(g.positions.size());
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < kSide * kSide; ++i)
        for (const auto& step : steps) {
            const int x = i % kSide + step[0];
            const int z = i / kSide + step[1];
            if (x < 0 || z < 0 || x >= kSide || z >= kSide)
                continue;
            const auto a = static_cast<std::size_t>(i);
            const auto b = static_cast<std::size_t>(z * kSide + x);
            g.links[a].push_back(static_cast<int>(b));
            g.distances[a].push_back(glm::distance(g.positions[a], g.positions[b]));
        }
    return g;
}

const game::WaypointGraph& Graph() {
    static const game::WaypointGraph graph = GridGraph();
    return graph;
}

void BM_NextHopTable1024(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        auto table = game::NextHopTable::Build(Graph(), threads);
        benchmark::DoNotOptimize(table);
    }
    state.SetLabel(threads == 0 ? "default threads" : std::to_string(threads) + " thread(s)");
}
BENCHMARK(BM_NextHopTable1024)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The literal search pair by pair until the time is up; prints the whole time or how far it got.
void LiteralSearch(double seconds) {
    const auto& g = Graph();
    game::LiteralPathSearch search(g);
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(seconds);
    std::size_t pairs = 0;
    const std::size_t total = g.Count() * g.Count();
    for (std::size_t from = 0; from < g.Count(); ++from)
        for (std::size_t to = 0; to < g.Count(); ++to) {
            if (std::chrono::steady_clock::now() - start > limit)
                goto done;
            benchmark::DoNotOptimize(
                search.CalculateNearestPoint(static_cast<int>(from), static_cast<int>(to)));
            ++pairs;
        }
done:
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (pairs == total)
        std::printf("literal search, 1024 waypoints: %.1f ms\n", elapsed * 1000.0);
    else
        std::printf(
            "literal search, 1024 waypoints: %zu of %zu pairs in %.1f s (all of them: about %.0f s)\n", pairs,
            total, elapsed,
            pairs == 0 ? 0.0 : elapsed * static_cast<double>(total) / static_cast<double>(pairs));
}

} // namespace

int main(int argc, char** argv) {
    double literalSeconds = 60.0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--literal-seconds=", 18) == 0) {
            literalSeconds = std::atof(argv[i] + 18);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (literalSeconds > 0.0)
        LiteralSearch(literalSeconds);
    return 0;
}
