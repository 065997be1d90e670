// One engine frame with 10,000 active objects, each with one per-frame
// component; the goal is at most 0.1 ms median on the reference machine.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BM_FrameWith10kComponents(benchmark::State& state) {
    engine::World world;
    world.setFixedFrameTime(1.0f / 60.0f);
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    world.Frame();  // Start everything
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kComponents)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_SpawnAndDestroy1000(benchmark::State& state) {
    engine::World world;
    world.setFixedFrameTime(1.0f / 60.0f);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            engine::Destroy(engine::GameObject::Create("o")
                                ->AddComponent<Spinner>()
                                ->gameObject()
                                .world()
                                .CreateObject("x"));
        world.Frame();
    }
}
BENCHMARK(BM_SpawnAndDestroy1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
