// Audio figures on the silent backend: the once-a-frame update of many placed sources (a full room
// of characters, each with a few overlapping sounds) and starting and freeing one-shots.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The length is what matters here: the two benchmarks need a sound that lasts and one that ends at
// once.
std::shared_ptr<const engine::AudioClip> Clip(double seconds) {
    return std::make_shared<const engine::AudioClip>("Bench", seconds, nullptr);
}

// Lays the sources out in rows of 16, three units apart: index 17 lands at x 3, z 3. The engine
// has to exist before this is called.
engine::AudioSource& PlacedSource(int index) {
    auto object = engine::CreateGameObject("Speaker");
    object->GetTransform().SetPosition(
        {static_cast<float>(index % 16) * 3.0f, 0.0f, static_cast<float>(index / 16) * 3.0f});
    auto& source = object->AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    engine::AudioSpatialSettings spatial;
    // Fully spatial, so the source's place relative to the listener counts in the update.
    spatial.spatialBlend = 1.0f;
    source.SetSpatial(spatial);
    return source;
}

void BM_UpdatePlacedSources(benchmark::State& state) {
    engine::Engine engine;
    engine::AudioSubsystem audio(engine, engine::AudioOutput::Null);
    auto ears = engine::CreateGameObject("Camera");
    ears->AddComponent<engine::AudioListener>();
    const auto clip = Clip(1000.0);
    const auto sources = static_cast<int>(state.range(0));
    for (int i = 0; i < sources; ++i) {
        auto& source = PlacedSource(i);
        source.SetClip(clip);
        source.Play();
        // A second sound overlapping the first on the same source, which is why the item count
        // below is doubled: 16 sources make 32 items a pass.
        source.PlayOneShot(clip);
    }
    float yaw = 0.0f;
    for (auto _ : state) {
        // Turning the listener a degree each pass keeps the update from seeing the same input
        // twice.
        yaw += 1.0f;
        ears->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        audio.UpdateSources();
    }
    state.SetItemsProcessed(state.iterations() * sources * 2);
}
BENCHMARK(BM_UpdatePlacedSources)->Arg(16)->Arg(64)->Arg(128);

void BM_OneShotStartAndFree(benchmark::State& state) {
    engine::Engine engine;
    engine::AudioSubsystem audio(engine, engine::AudioOutput::Null);
    auto& source = PlacedSource(0);
    const auto clip = Clip(0.01);
    for (auto _ : state) {
        source.PlayOneShot(clip);
        // Moves 0.02 seconds on, past the end of the 0.01 second clip, so the update that follows
        // finds the sound finished and can free it. With a shorter step, one-shots would pile up
        // from pass to pass.
        audio.Backend().Advance(0.02);
        audio.UpdateSources();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneShotStartAndFree);

} // namespace

BENCHMARK_MAIN();
