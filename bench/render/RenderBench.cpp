// Frame costs of the renderer and of particles. The GL figures need a display (run under
// scripts/with-display.sh); without one they are skipped and say so.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleBatcher.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSubsystem.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <span>
#include <vector>

namespace {

using namespace engine;

// Times frames over two synthetic scenes, a static block arena and a set of particle effects, plus
// a grid of crates, with a null renderer or with real GL drawing. The block benchmarks build their
// meshes and view once and hand them to DrawScene on each iteration, without an Engine. The others
// create an Engine and a RenderSubsystem first, then fill in the objects and step the whole
// engine, or the particle code alone, by 1/60 s. Scene building and warm-up stay outside the timed
// loops, and the render statistics are read after them, so they describe the last frame.
constexpr int kSizeX = 50, kSizeY = 12, kSizeZ = 50, kChunk = 16;

// A hilly 50 x 12 x 50 block arena: columns of varying height, with only the faces that touch air.
bool Solid(int x, int y, int z) {
    // Beyond the four sides and above the top is air, so blocks on the rim get their outer faces.
    if (x < 0 || z < 0 || x >= kSizeX || z >= kSizeZ || y >= kSizeY)
        return false;
    // Below the floor counts as solid, which leaves out the undersides of the blocks at y = 0.
    if (y < 0)
        return true;
    // h stays within -2 to 10, so the highest possible block is y = 10, under kSizeY. At x = 0, z
    // = 0 it is 4 + 0 + 3 = 7, and y < 8 fills blocks 0 to 7. At x = 16, z = 13 it drops to about
    // -1.97 and the column is empty.
    const float h =
        4.0f + 3.0f * std::sin(static_cast<float>(x) * 0.3f) + 3.0f * std::cos(static_cast<float>(z) * 0.25f);
    return static_cast<float>(y) < h + 1.0f;
}

// Makes one mesh per chunk. The starts 0, 16, 32 and 48 on both axes give 16 chunks, and the
// clamped last ones are only 2 blocks wide. The count in blocks is reset here and includes buried
// blocks that add no face.
std::vector<std::shared_ptr<Mesh>> BuildBlockScene(std::size_t& blocks) {
    std::vector<std::shared_ptr<Mesh>> chunks;
    blocks = 0;
    const glm::ivec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int cx = 0; cx < kSizeX; cx += kChunk)
        for (int cz = 0; cz < kSizeZ; cz += kChunk) {
            MeshData m;
            for (int x = cx; x < std::min(cx + kChunk, kSizeX); ++x)
                for (int z = cz; z < std::min(cz + kChunk, kSizeZ); ++z)
                    for (int y = 0; y < kSizeY; ++y) {
                        if (!Solid(x, y, z))
                            continue;
                        ++blocks;
                        // The centre is in arena coordinates, not relative to the chunk: block 3
                        // spans 3 to 4, so its centre is 3.5.
                        const glm::vec3 c(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                          static_cast<float>(z) + 0.5f);
                        const float shade = 0.4f + 0.05f * static_cast<float>(y);
                        const glm::vec4 colour(shade * 0.6f, shade, shade * 0.5f, 1.0f);
                        for (const glm::ivec3& d : dirs) {
                            // The neighbour is looked up in the whole arena, so no hidden faces
                            // are built along the seam between two chunks.
                            if (Solid(x + d.x, y + d.y, z + d.z))
                                continue;
                            const glm::vec3 n(d);
                            // The up vector must not be parallel to the normal, or it could not
                            // orient the quad; top and bottom faces therefore take z.
                            const glm::vec3 up = d.y != 0 ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
                            MeshFactory::AppendQuad(m, c + n * 0.5f, n, up, 1.0f, 1.0f, colour);
                        }
                    }
            chunks.push_back(Mesh::Create(std::move(m)));
        }
    return chunks;
}

// The camera stands outside the arena's corner at the origin and above the highest possible block
// top, y = 11. Both callers pass the framebuffer size of the renderer that will draw the view.
RenderView SceneView(glm::ivec2 size) {
    RenderView v;
    v.camera.position = {-4, 14, -4};
    v.camera.rotation = glm::quat(glm::radians(glm::vec3(25, 45, 0)));
    v.camera.fieldOfView = 60.0f;
    v.camera.screenSize = size;
    v.lighting.fog = true;
    // Fog takes the clear colour, so distant blocks fade into the background.
    v.lighting.fogColor = glm::vec3(v.clearColor);
    return v;
}

// The view is begun before the draws, and Present ends the frame. The draws carry raw mesh
// pointers and a span of materials, so the caller must keep both containers alive meanwhile.
void DrawScene(Renderer& r, const RenderView& view, const std::vector<std::shared_ptr<Mesh>>& chunks,
               std::span<const std::shared_ptr<Material>> mats) {
    r.BeginFrame();
    r.BeginView(view);
    // The vertices already hold arena positions, hence the identity matrix.
    for (const auto& c : chunks)
        r.Draw({c.get(), mats, glm::mat4(1)});
    r.Present();
}

void BM_BlockSceneNullFrame(benchmark::State& state) {
    std::size_t blocks = 0;
    const auto chunks = BuildBlockScene(blocks);
    NullRenderer r;
    const std::vector<std::shared_ptr<Material>> mats{Material::Create(glm::vec4(1))};
    const RenderView view = SceneView(r.FramebufferSize());
    for (auto _ : state)
        DrawScene(r, view, chunks, mats);
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["triangles"] = static_cast<double>(r.LastFrameStats().triangles);
}
BENCHMARK(BM_BlockSceneNullFrame);

void BM_BlockSceneGlFrame(benchmark::State& state) {
    // With vsync on, the figure would show the monitor's refresh rate instead of the drawing cost.
    // The window is declared before the renderer built on it, so it is also destroyed after it.
    auto window = Window::Create({.title = "render bench", .width = 1280, .height = 720, .vsync = false});
    auto renderer = window ? GlRenderer::Create(*window) : nullptr;
    // Null covers a failed window as well as a failed renderer; returning here keeps the timed
    // loop from being entered.
    if (!renderer) {
        state.SkipWithError("no display: run under scripts/with-display.sh");
        return;
    }
    std::size_t blocks = 0;
    const auto chunks = BuildBlockScene(blocks);
    const std::vector<std::shared_ptr<Material>> mats{Material::Create(glm::vec4(1))};
    const RenderView view = SceneView(renderer->FramebufferSize());
    DrawScene(*renderer, view, chunks, mats); // first frame uploads the meshes
    for (auto _ : state)
        DrawScene(*renderer, view, chunks, mats);
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["triangles"] = static_cast<double>(renderer->LastFrameStats().triangles);
    state.counters["drawCalls"] = static_cast<double>(renderer->LastFrameStats().drawCalls);
    // kIsRate divides the iterations by the measured time, which is wall time through UseRealTime:
    // 240 frames in 2 seconds give 120.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// A whole headless engine frame with 100 mesh renderers in a 10 x 10 grid, a quarter of them
// behind the camera (culled).
void BM_HeadlessFrame100MeshRenderers(benchmark::State& state) {
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>());
    GameObject& cam = *CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 5, 0});
    CreateGameObject("Sun")->AddComponent<Light>();
    auto box = Mesh::Create(MeshFactory::Box());
    auto mat = Material::Create({0.8f, 0.5f, 0.2f, 1});
    // i % 10 is the column and i / 10 the row: i = 37 gives x = 7 * 2 - 9 = 5 and z = 3 * 4 - 9 =
    // 3.
    for (int i = 0; i < 100; ++i) {
        GameObject& go = *CreateGameObject("Crate");
        go.GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 2.0f - 9.0f, 0, static_cast<float>(i / 10) * 4.0f - 9.0f});
        auto& mr = go.AddComponent<MeshRenderer>();
        mr.SetMesh(box);
        mr.SetMaterial(mat);
    }
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.counters["drawn"] = static_cast<double>(render.LastFrameStats().renderersDrawn);
    state.counters["culled"] = static_cast<double>(render.LastFrameStats().renderersCulled);
}
BENCHMARK(BM_HeadlessFrame100MeshRenderers);

// 20 systems of 250 live particles each (5,000 in all): looping rate emission with a lifetime of
// one second, alpha and additive, billboards and stretched sparks, local and world space, spread in
// front of the camera. Warmed up for two seconds so the counts are steady.
void MakeParticleScene(Engine& engine, std::vector<ParticleSystem*>& systems) {
    GameObject& cam = *CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 2, -12});
    for (int i = 0; i < 20; ++i) {
        GameObject& go = *CreateGameObject("Effect");
        // Five columns and four rows: i = 7 gives x = 2 * 3 - 6 = 0 and y = 1.
        go.GetTransform().SetPosition(
            {static_cast<float>(i % 5) * 3.0f - 6.0f, static_cast<float>(i / 5), 0});
        auto& ps = go.AddComponent<ParticleSystem>();
        // Fixed seeds from 1 to 20 give each system its own random stream and keep runs
        // comparable.
        ps.SetRandomSeed(i + 1);
        ps.looping = true;
        // Rate times lifetime gives 250 live particles, so the cap leaves room for 50 more and
        // does not throttle emission.
        ps.maxParticles = 300;
        ps.emissionRate = 250.0f;
        ps.startLifetime = {1.0f, 1.0f};
        ps.startSpeed = {1.0f, 3.0f};
        // Even systems are cones with blend 0, odd ones spheres with blend 1. The stretched ones
        // (3, 7, 11, 15, 19) are thus spheres too, and the 7 multiples of 3 simulate in world
        // space.
        ps.shape = i % 2 == 0 ? ParticleSystem::kCone : ParticleSystem::kSphere;
        ps.gravityModifier = 0.3f;
        ps.drag = 0.5f;
        ps.endColor = {1, 1, 1, 0};
        ps.blend = i % 2;
        ps.renderMode = i % 4 == 3 ? ParticleSystem::kStretched : ParticleSystem::kBillboard;
        ps.simulationSpace = i % 3 == 0 ? ParticleSystem::kWorld : ParticleSystem::kLocal;
        ps.Play();
        // These pointers do not own the components; they are good only while the game objects
        // exist.
        systems.push_back(&ps);
    }
    for (int f = 0; f < 120; ++f)
        engine.Frame(1.0 / 60.0);
}

std::size_t LiveParticles(const std::vector<ParticleSystem*>& systems) {
    std::size_t n = 0;
    for (const ParticleSystem* ps : systems)
        n += ps->ParticleCount();
    return n;
}

// What the target is about: simulating 5,000 particles and building their batch for one camera.
void BM_Particles5000SimulateAndBatch(benchmark::State& state) {
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>());
    std::vector<ParticleSystem*> systems;
    MakeParticleScene(engine, systems);
    // The camera stays still, so view and frustum are computed once. MakeParticleScene has to come
    // first because it creates that camera.
    const CameraView view = Camera::Main()->View();
    const Frustum frustum = Frustum::FromViewProjection(view.ViewProjection());
    ParticleBatcher batcher;
    WorldBatch batch;
    std::size_t commands = 0;
    for (auto _ : state) {
        // Stepping the systems directly, not through engine.Frame, keeps the rest of the engine
        // out of the figure.
        ParticleSystem::SimulateAll(1.0f / 60.0f);
        // The batch is reused, so without this the quads of earlier iterations would pile up.
        batch.Clear();
        batcher.Append(view, frustum, -1, batch);
        commands = batch.commands.size();
        benchmark::DoNotOptimize(batch.vertices.data());
    }
    state.counters["particles"] = static_cast<double>(LiveParticles(systems));
    state.counters["quads"] = static_cast<double>(batch.QuadCount());
    state.counters["draws"] = static_cast<double>(commands);
}
BENCHMARK(BM_Particles5000SimulateAndBatch)->Unit(benchmark::kMillisecond);

// The whole headless engine frame around it.
void BM_Particles5000HeadlessFrame(benchmark::State& state) {
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>());
    std::vector<ParticleSystem*> systems;
    MakeParticleScene(engine, systems);
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.counters["particles"] = static_cast<double>(render.LastFrameStats().particlesDrawn);
    state.counters["draws"] = static_cast<double>(render.LastFrameStats().worldDrawCalls);
}
BENCHMARK(BM_Particles5000HeadlessFrame)->Unit(benchmark::kMillisecond);

// The same frame drawn through GL at 1280x720 (needs a display).
void BM_Particles5000GlFrame(benchmark::State& state) {
    auto window = Window::Create({.title = "particle bench", .width = 1280, .height = 720, .vsync = false});
    auto renderer = window ? GlRenderer::Create(*window) : nullptr;
    if (!renderer) {
        state.SkipWithError("no display: run under scripts/with-display.sh");
        return;
    }
    Engine engine;
    // The renderer is passed by reference here and stays owned by this function; declared earlier,
    // it outlives the subsystem.
    RenderSubsystem render(engine, *renderer);
    std::vector<ParticleSystem*> systems;
    MakeParticleScene(engine, systems);
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.counters["particles"] = static_cast<double>(render.LastFrameStats().particlesDrawn);
    state.counters["draws"] = static_cast<double>(render.LastFrameStats().worldDrawCalls);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// CPU time would leave out waits on the GPU, so wall time is measured, over at least 2 seconds.
BENCHMARK(BM_Particles5000GlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK(BM_BlockSceneGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
