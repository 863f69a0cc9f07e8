// Queries against a block arena of 50 x 12 x 50 blocks (floor, outer walls, pillars, platforms),
// built as one triangle-mesh collider per 16^3 chunk from the exposed block faces, the way the
// game builds its static world. Prints rays per second.
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <glm/geometric.hpp>
#include <random>
#include <vector>

namespace {

using engine::PhysicsWorld;

// Measures ray casts, sphere casts and character moves against one static block world. Arena fills
// a grid of solid blocks, ChunkShape turns each chunk's exposed faces into a triangle mesh, and
// World adds those meshes to a PhysicsWorld. SharedWorld builds this once and hands the same
// instance to the three benchmarks, which only query it. Inputs are repeatable: the rays come from
// a fixed seed and the character follows a computed path.
constexpr int kSizeX = 50, kSizeY = 12, kSizeZ = 50, kChunk = 16;

struct Arena {
    // One flag per block, with x varying fastest, then z, then y. Block (1, 2, 3) is at (2 * 50 +
    // 3) * 50 + 1 = 5151. At and Set must keep using the same formula.
    std::vector<bool> solid = std::vector<bool>(kSizeX * kSizeY * kSizeZ, false);

    // Outside the grid counts as empty, so blocks on the border get faces on their outer sides,
    // the underside of the floor included.
    bool At(int x, int y, int z) const {
        if (x < 0 || y < 0 || z < 0 || x >= kSizeX || y >= kSizeY || z >= kSizeZ)
            return false;
        return solid[static_cast<std::size_t>((y * kSizeZ + z) * kSizeX + x)];
    }
    void Set(int x, int y, int z) {
        if (x >= 0 && y >= 0 && z >= 0 && x < kSizeX && y < kSizeY && z < kSizeZ)
            solid[static_cast<std::size_t>((y * kSizeZ + z) * kSizeX + x)] = true;
    }

    Arena() {
        for (int x = 0; x < kSizeX; ++x)
            for (int z = 0; z < kSizeZ; ++z) {
                Set(x, 0, z); // floor
                bool edge = x == 0 || z == 0 || x == kSizeX - 1 || z == kSizeZ - 1;
                if (edge)
                    for (int y = 1; y < 7; ++y)
                        Set(x, y, z); // outer walls
            }
        // The start positions are 6, 15, 24, 33 and 42 on both axes, which gives 25 pillars
        // standing on the floor and reaching up to y = 9.
        for (int px = 6; px < kSizeX - 4; px += 9) // pillars, 2 x 2 blocks
            for (int pz = 6; pz < kSizeZ - 4; pz += 9)
                for (int y = 1; y < 9; ++y)
                    for (int dx = 0; dx < 2; ++dx)
                        for (int dz = 0; dz < 2; ++dz)
                            Set(px + dx, y, pz + dz);
        // Each entry is the lowest x, the height and the lowest z of a slab.
        const std::array<std::array<int, 3>, 4> platforms{
            {{10, 4, 10}, {30, 5, 12}, {12, 6, 32}, {32, 4, 32}}};
        for (const auto& p : platforms) // 7 x 1 x 7 slabs with a staircase
            for (int x = 0; x < 7; ++x)
                for (int z = 0; z < 7; ++z)
                    Set(p[0] + x, p[1], p[2] + z);
        for (int s = 1; s < 4; ++s)
            for (int z = 0; z < 2; ++z)
                Set(9 - s, s, 10 + z);
        for (int y = 1; y < 4; ++y) // a few low walls for cover
            for (int i = 0; i < 8; ++i) {
                Set(20 + i, y, 24);
                Set(24, y, 36 + i);
            }
    }

    // Exposed faces of the blocks inside one chunk.
    engine::ColliderShape ChunkShape(int cx, int cy, int cz, std::size_t& triangles) const {
        engine::ColliderShape shape;
        shape.type = engine::ColliderShape::Type::Mesh;
        static const int dirs[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        // The upper bounds are clipped to the arena: the chunk starting at x = 48 covers only 48
        // and 49.
        for (int x = cx; x < std::min(cx + kChunk, kSizeX); ++x)
            for (int y = cy; y < std::min(cy + kChunk, kSizeY); ++y)
                for (int z = cz; z < std::min(cz + kChunk, kSizeZ); ++z) {
                    if (!At(x, y, z))
                        continue;
                    for (const auto& d : dirs) {
                        // The neighbour is looked up in the whole arena, not just this chunk, so
                        // no hidden face is made where two solid blocks meet across a chunk
                        // border.
                        if (At(x + d[0], y + d[1], z + d[2]))
                            continue;
                        glm::vec3 n(d[0], d[1], d[2]);
                        glm::vec3 c = glm::vec3(x, y, z) + 0.5f + n * 0.5f;
                        // u must not be parallel to the normal, or the cross product would be
                        // zero. With v = n x u the corners run counter-clockwise seen from
                        // outside. For the +x face of block (0, 0, 0) they are (1,0,0), (1,1,0),
                        // (1,1,1) and (1,0,1).
                        glm::vec3 u = std::abs(n.x) > 0.5f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
                        glm::vec3 v = glm::cross(n, u);
                        // Must be read before the four corners are added, since both triangles
                        // index from it: the second face of a mesh uses 4, 5, 6 and 4, 6, 7.
                        auto base = static_cast<std::uint32_t>(shape.vertices.size());
                        shape.vertices.push_back(c + (-u - v) * 0.5f);
                        shape.vertices.push_back(c + (u - v) * 0.5f);
                        shape.vertices.push_back(c + (u + v) * 0.5f);
                        shape.vertices.push_back(c + (-u + v) * 0.5f);
                        shape.indices.insert(shape.indices.end(),
                                             {base, base + 1, base + 2, base, base + 2, base + 3});
                        triangles += 2;
                    }
                }
        return shape;
    }
};

struct World {
    PhysicsWorld world;
    std::size_t triangles = 0;
    int chunks = 0;
    // The loops give 4 x 1 x 4 = 16 chunks, as the height of 12 fits in one layer. A chunk without
    // faces adds no collider, and chunks counts only those the world accepted.
    World() {
        Arena arena;
        for (int cx = 0; cx < kSizeX; cx += kChunk)
            for (int cy = 0; cy < kSizeY; cy += kChunk)
                for (int cz = 0; cz < kSizeZ; cz += kChunk) {
                    PhysicsWorld::ColliderDesc d;
                    d.shape = arena.ChunkShape(cx, cy, cz, triangles);
                    if (d.shape.indices.empty())
                        continue;
                    if (world.AddCollider(d))
                        ++chunks;
                }
    }
};

// Google Benchmark may call a benchmark function several times to settle its iteration count. The
// static world keeps the build out of those repeats and out of the timed loops.
World& SharedWorld() {
    static World w;
    static bool printed = false;
    if (!printed) {
        std::printf("arena: %d x %d x %d blocks, %d chunk meshes, %zu triangles\n", kSizeX, kSizeY, kSizeZ,
                    w.chunks, w.triangles);
        printed = true;
    }
    return w;
}

struct Ray {
    glm::vec3 origin, direction;
};

// The fixed seed gives each run the same rays. Normalising three normally distributed values
// spreads directions evenly over the sphere, and a vector too short to normalise falls back to +z.
std::vector<Ray> RandomRays(std::size_t n) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> x(1.0f, kSizeX - 1.0f), y(1.0f, 10.0f), z(1.0f, kSizeZ - 1.0f);
    std::normal_distribution<float> g(0.0f, 1.0f);
    std::vector<Ray> rays(n);
    for (auto& r : rays) {
        r.origin = {x(rng), y(rng), z(rng)};
        glm::vec3 d(g(rng), g(rng), g(rng));
        r.direction = glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
    }
    return rays;
}

void BM_Raycast100m(benchmark::State& state) {
    World& w = SharedWorld();
    auto rays = RandomRays(10000);
    engine::QueryFilter filter;
    std::size_t i = 0, hits = 0, total = 0;
    for (auto _ : state) {
        // The rays are made beforehand and reused in a cycle, so random number generation is not
        // timed.
        const Ray& r = rays[i++ % rays.size()];
        auto hit = w.world.Raycast(r.origin, r.direction, 100.0f, filter);
        hits += hit.has_value();
        ++total;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    // The arena has no ceiling, so rays can leave through the top and miss. The share of hits
    // helps to interpret the rate.
    state.counters["hit%"] = total ? 100.0 * static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}
BENCHMARK(BM_Raycast100m);

void BM_SphereCast2m(benchmark::State& state) {
    World& w = SharedWorld();
    auto rays = RandomRays(10000);
    engine::QueryFilter filter;
    std::size_t i = 0, total = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ % rays.size()];
        auto hit = w.world.SphereCast(r.origin, 0.2f, r.direction, 2.0f, filter);
        ++total;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["sweeps/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SphereCast2m);

void BM_CharacterMove(benchmark::State& state) {
    World& w = SharedWorld();
    engine::CharacterMotor::Settings s;
    s.center = {0, 1, 0};
    engine::QueryFilter solid;
    glm::vec3 pos(5.5f, 1.1f, 5.5f);
    bool grounded = false;
    std::size_t total = 0, frame = 0;
    for (auto _ : state) {
        // The heading turns 0.01 radians per move of 0.1, which unobstructed would be a circle of
        // radius 10. From (5.5, 5.5) that circle crosses the wall at x = 0, so blocked moves are
        // measured too.
        float a = static_cast<float>(frame++) * 0.01f;
        glm::vec3 motion(std::cos(a) * 0.1f, -0.2f, std::sin(a) * 0.1f);
        auto r = engine::CharacterMotor::Move(w.world, s, pos, motion, grounded, solid);
        // Position and grounded state feed the next move, so each one continues from where the
        // last ended. The constant -0.2 keeps pressing the character down.
        pos = r.position;
        grounded = r.grounded;
        ++total;
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CharacterMove);

} // namespace

BENCHMARK_MAIN();
