// Frame cost of the scene object loop and the cost of instantiating a template.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

#include <benchmark/benchmark.h>

namespace corebench {

class Spinner : public engine::Component {
public:
    float speed = 90.0f;
    engine::Handle<engine::GameObject> target;
    void DeclareFields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("target", target);
    }

protected:
    void Update() override { GetTransform().Rotate({0.0f, speed * 0.016f, 0.0f}); }
};
QUARRION_REGISTER_COMPONENT(Spinner)

} // namespace corebench

namespace {

// One frame (with its fixed step) over N objects, each with a component that turns it in Update.
void BM_FrameOfUpdatingObjects(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine::CreateGameObject("Spinner")->AddComponent<corebench::Spinner>();
    engine.Frame(0.02);
    for (auto _ : state)
        engine.Frame(0.02);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfUpdatingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A template of 20 objects (a root, 4 limbs with 4 parts each, less one), each with a component
// whose reference points at another object of the tree. Instantiated, then destroyed at frame end.
nlohmann::json TwentyObjectTemplate() {
    using nlohmann::json;
    auto object = [](std::string name, std::string target) {
        return json{
            {"name", std::move(name)},
            {"components", json::array({{{"type", "Spinner"},
                                         {"fields", {{"speed", 45.0}, {"target", std::move(target)}}}}})},
            {"children", json::array()}};
    };
    json root = object("Root", ".");
    for (int limb = 0; limb < 4; ++limb) {
        json l = object("Limb" + std::to_string(limb), ".");
        const int parts = limb == 3 ? 3 : 4;
        for (int part = 0; part < parts; ++part)
            l["children"].push_back(object("Part" + std::to_string(part), "Limb" + std::to_string(limb)));
        root["children"].push_back(l);
    }
    return root;
}

void BM_InstantiateTemplate20(benchmark::State& state) {
    engine::Engine engine;
    const engine::Template tpl = engine::Template::FromJson(TwentyObjectTemplate());
    int made = 0;
    for (auto _ : state) {
        engine::Handle<engine::GameObject> h = engine::Instantiate(tpl);
        benchmark::DoNotOptimize(h.Get());
        engine::Destroy(h);
        if (++made % 64 == 0) {
            state.PauseTiming();
            engine.FlushDestroyed();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_InstantiateTemplate20)->Unit(benchmark::kMicrosecond);

// Cloning a live tree of 20 objects.
void BM_CloneObjectTree20(benchmark::State& state) {
    engine::Engine engine;
    engine::Handle<engine::GameObject> original =
        engine::Instantiate(engine::Template::FromJson(TwentyObjectTemplate()));
    int made = 0;
    for (auto _ : state) {
        engine::Handle<engine::GameObject> h = engine::Instantiate(*original);
        benchmark::DoNotOptimize(h.Get());
        engine::Destroy(h);
        if (++made % 64 == 0) {
            state.PauseTiming();
            engine.FlushDestroyed();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_CloneObjectTree20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
