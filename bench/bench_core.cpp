// The engine's frame and object churn. Goals on the reference machine: the
// frame with 10,000 per-frame components at most 30 us median; destroying
// objects costs the same per object whether a frame destroys 1,000 or 20,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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
// The fastest repetition is the figure least touched by other load on the machine.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
BENCHMARK(BM_FrameWith10kComponents)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

// One frame spawns 1,000 objects with a per-frame component, the next destroys
// them all: the world is back to empty after every iteration.
void BM_SpawnAndDestroy1000(benchmark::State& state) {
    engine::World world;
    world.setFixedFrameTime(1.0f / 60.0f);
    std::vector<engine::GameObject*> spawned(1000);
    for (auto _ : state) {
        for (auto& go : spawned) {
            go = engine::GameObject::Create("o");
            go->AddComponent<Spinner>();
        }
        world.Frame();
        for (auto* go : spawned) engine::Destroy(go);
        world.Frame();
    }
    if (world.objectCount() != 0) state.SkipWithError("objects left over after destroying them");
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SpawnAndDestroy1000)->Unit(benchmark::kMicrosecond);

// The frame that destroys N live objects with per-frame components, next to N
// others that stay (the time of the destroying frame only).
void BM_DestroyInOneFrame(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::World world;
    world.setFixedFrameTime(1.0f / 60.0f);
    for (std::size_t i = 0; i < n; ++i)
        engine::GameObject::Create("stays")->AddComponent<Spinner>();
    std::vector<engine::GameObject*> doomed(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& go : doomed) {
            go = engine::GameObject::Create("goes");
            go->AddComponent<Spinner>();
        }
        world.Frame();
        for (auto* go : doomed) engine::Destroy(go);
        state.ResumeTiming();
        world.Frame();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_DestroyInOneFrame)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
