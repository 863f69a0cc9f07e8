// Chunk meshing speed: one 16 x 16 x 16 chunk of the Quarry arena, a checkerboard chunk (every
// other cell solid, so no face is ever hidden: the most geometry a chunk can make) and the whole
// Quarry arena. Target: at most 0.5 ms per chunk.

#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataReader.h"
#include "game/blocks/ChunkMesher.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The block table is kept beside the arena because meshing and parsing both need it.
struct Quarry {
    std::vector<game::BlockData> blocks;
    game::BlockArena arena;
};

// Loaded once, on first use, and shared by the benchmarks, so the loading must stay outside their
// timed loops. If either file fails to load, the whole program ends with status 1, since there is
// nothing left to measure.
const Quarry& LoadQuarry() {
    static const Quarry quarry = [] {
        std::string error;
        auto blocks = game::BlockDataReader::LoadDefault(error);
        if (!blocks) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        auto result =
            game::ArenaFile::Load(std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.txt", *blocks);
        if (!result.arena) {
            std::fprintf(stderr, "the Quarry arena does not load\n");
            std::exit(1);
        }
        return Quarry{std::move(*blocks), std::move(*result.arena)};
    }();
    return quarry;
}

// A quad is two triangles, six indices, so 36 indices count as 6 quads. Only the first submesh of
// each mesh is counted. The rate divides the passes by the elapsed time, which is right only where
// one pass builds one chunk.
void Report(benchmark::State& state, const game::ChunkMeshes& m) {
    state.counters["quads"] = static_cast<double>(
        (m.opaque.submeshes[0].size() + m.water.submeshes[0].size() + m.plants.submeshes[0].size()) / 6);
    state.counters["chunks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The Quarry chunk with the most geometry (the ground, walls, ramps and a tree).
void QuarryChunk(benchmark::State& state) {
    const auto& q = LoadQuarry();
    const game::ChunkMesher mesher(q.blocks);
    glm::ivec3 busiest{0};
    std::size_t most = 0;
    // Picked before timing starts, by opaque and plant vertices; water does not count. A tie keeps
    // the earlier chunk, and an empty arena would leave chunk 0, 0, 0.
    for (const auto& c : mesher.BuildAll(q.arena.grid))
        if (c.opaque.positions.size() + c.plants.positions.size() > most) {
            most = c.opaque.positions.size() + c.plants.positions.size();
            busiest = c.chunk;
        }
    // Reused from pass to pass, so the buffers grown by the first build can serve the later ones
    // and allocation hardly shows in the figure.
    game::ChunkMeshes out;
    for (auto _ : state) {
        mesher.Build(q.arena.grid, busiest, out);
        benchmark::DoNotOptimize(out.opaque.positions.data());
    }
    Report(state, out);
}
BENCHMARK(QuarryChunk)->Unit(benchmark::kMicrosecond);

void CheckerboardChunk(benchmark::State& state) {
    const auto& q = LoadQuarry();
    const game::ChunkMesher mesher(q.blocks);
    // Grid cells hold one byte, so the block's index has to fit in 0 to 255.
    const auto stone = static_cast<std::uint8_t>(game::BlockDataReader::FindIndex(q.blocks, "Stone"));
    game::BlockGrid grid({16, 16, 16});
    // Cells with an even coordinate sum are solid: 0, 0, 0 is and 1, 0, 0 is not. That fills 2048
    // of the 4096 cells, and with all six faces showing makes 12288 quads.
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if ((x + y + z) % 2 == 0)
                    grid.Set({x, y, z}, stone);
    game::ChunkMeshes out;
    for (auto _ : state) {
        mesher.Build(grid, {0, 0, 0}, out);
        benchmark::DoNotOptimize(out.opaque.positions.data());
    }
    Report(state, out);
}
BENCHMARK(CheckerboardChunk)->Unit(benchmark::kMicrosecond);

// A fresh build every time (new buffers), as when a chunk is first made.
void CheckerboardChunkFreshBuffers(benchmark::State& state) {
    const auto& q = LoadQuarry();
    const game::ChunkMesher mesher(q.blocks);
    const auto stone = static_cast<std::uint8_t>(game::BlockDataReader::FindIndex(q.blocks, "Stone"));
    game::BlockGrid grid({16, 16, 16});
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if ((x + y + z) % 2 == 0)
                    grid.Set({x, y, z}, stone);
    for (auto _ : state) {
        // The result is created and destroyed inside the loop, so allocating and freeing its
        // buffers is part of the time. The gap to CheckerboardChunk is the cost of not reusing
        // them.
        auto out = mesher.Build(grid, {0, 0, 0});
        benchmark::DoNotOptimize(out.opaque.positions.data());
    }
}
BENCHMARK(CheckerboardChunkFreshBuffers)->Unit(benchmark::kMicrosecond);

// Each pass builds every chunk of the arena anew, so the time is for the whole arena and has to be
// divided by the chunk count to compare it with the target.
void WholeQuarry(benchmark::State& state) {
    const auto& q = LoadQuarry();
    for (auto _ : state) {
        auto chunks = q.arena.BuildChunks(q.blocks);
        benchmark::DoNotOptimize(chunks.data());
    }
}
BENCHMARK(WholeQuarry)->Unit(benchmark::kMillisecond);

void ParseQuarry(benchmark::State& state) {
    const auto& q = LoadQuarry();
    // Read once, ahead of the loop, so only the parsing is timed and not the disk. LoadQuarry has
    // by then loaded the same path or ended the program.
    const auto text =
        game::BlockDataReader::ReadFile(std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.txt");
    for (auto _ : state) {
        auto result = game::ArenaFile::Parse(*text, q.blocks);
        benchmark::DoNotOptimize(result.arena);
    }
}
BENCHMARK(ParseQuarry)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
