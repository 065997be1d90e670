// The lane traffic's share of a frame: the lane manager's per-frame and
// per-physics-step work, timed inside the frame of a whole headless world
// (city colliders, physics, the traffic cars), at 60 frames a second.
//   10,000 vehicles in a city grown to hold them, one probe driving through it;
//   200 vehicles in the open world's city, most of them near the probe.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "content/traffic/TrafficBench.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/traffic/TrafficLaneManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void RunTraffic(benchmark::State& state, int vehicles) {
    engine::Debug::SetEcho(false);
    engine::World world;
    world.setFixedFrameTime(kFrame);
    world.AddSystem<engine::PhysicsWorld>();
    traffic::TrafficBenchCity city =
        traffic::BuildTrafficBenchCity(world, vehicles, traffic::CitySettingsFor(vehicles));
    // Settle: every vehicle classified and the near ones placed.
    for (int f = 0; f < 60; ++f) {
        traffic::MoveProbe(city, float(f) * kFrame);
        world.Frame();
    }
    std::vector<double> ms;
    int frame = 60;
    for (auto _ : state) {
        traffic::MoveProbe(city, float(frame++) * kFrame);
        world.Frame();
        const double seconds = city.manager->stats.lastStepSeconds;
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    const TrafficLaneManager& m = *city.manager;
    state.counters["vehicles"] = city.spawned;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["near_modes_0_2"] = m.CalcMode0Count + m.CalcMode1Count + m.CalcMode2Count;
}

void BM_LaneTraffic10000(benchmark::State& state) {
    RunTraffic(state, 10000);
}
void BM_LaneTraffic200AroundThePlayer(benchmark::State& state) {
    RunTraffic(state, 200);
}

}  // namespace

// 30 s of frames each.
BENCHMARK(BM_LaneTraffic10000)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaneTraffic200AroundThePlayer)
    ->UseManualTime()
    ->Iterations(1800)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
