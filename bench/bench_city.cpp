// Generating the open-world city and baking its navigation mesh, as scene 2
// does at load; the goal is at most 3 s on the reference machine.
#include <benchmark/benchmark.h>

#include "content/city/CityGenerator.h"
#include "content/city/CityGeometry.h"
#include "content/city/OpenWorldScene.h"

namespace {

void BM_CityGenerateAndBakeNavMesh(benchmark::State& state) {
    int polygons = 0;
    for (auto _ : state) {
        city::LevelData level = city::GenerateCity();
        std::vector<city::CityMesh> meshes = city::BuildCityMeshes(level);
        auto nav = city::BakeCityNavMesh(level, meshes);
        polygons = nav ? nav->polygonCount() : 0;
        benchmark::DoNotOptimize(nav);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_CityGenerateAndBakeNavMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CityGenerateOnly(benchmark::State& state) {
    for (auto _ : state) {
        city::LevelData level = city::GenerateCity();
        std::vector<city::CityMesh> meshes = city::BuildCityMeshes(level);
        benchmark::DoNotOptimize(meshes);
    }
}
BENCHMARK(BM_CityGenerateOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
