// One headless frame of the walking skeleton: the Quarry arena with its chunk colliders, two
// characters (the local one walking under scripted input, a remote one), physics, input and the
// null renderer - everything a headless match runs per frame except the network.
#include "apps/quarrion/HeadlessScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "game/characters/CharacterFactory.h"
#include "game/session/ArenaSceneBuilder.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_SkeletonHeadlessFrame(benchmark::State& state) {
    std::string error;
    auto arena = game::ArenaSceneBuilder::Load("Quarry", error);
    if (!arena) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine engine;
    engine::RenderSubsystem render(engine, std::make_unique<engine::NullRenderer>());
    engine::PhysicsSystem physics(engine);
    engine::InputSubsystem input(quarrion::MakeHeadlessWalk(3600.0, 1));
    input.Attach(engine);
    game::ArenaSceneBuilder::Build(*arena);
    const auto& spawns = arena->arena.spawnAreas;
    const glm::vec3 first =
        spawns.empty() ? glm::vec3(6, 4, 6) : spawns.front().centre + glm::vec3(0, 0.1f, 0);
    const glm::vec3 second =
        spawns.size() > 1 ? spawns[1].centre + glm::vec3(0, 0.1f, 0) : first + glm::vec3(3, 0, 0);
    game::CharacterFactory::Create("Local", first, 0.0f, true, game::CharacterFactory::SkinFor(1));
    game::CharacterFactory::Create("Remote", second, 90.0f, false, game::CharacterFactory::SkinFor(2));

    engine::HeadlessDriver driver(engine);
    driver.RunFrames(60); // settle: objects started, characters on the ground
    for (auto _ : state)
        driver.RunFrames(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkeletonHeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
