/*
 * Measures what lane traffic costs per frame in a generated city. The builder makes colliders, the
 * lane manager and a probe, then spawns vehicles around that probe's map; the command moves the
 * probe before each world frame and collects the manager's own step time. The world must have its
 * physics system before the city is built.
 */
#include "content/traffic/TrafficBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/cars/CarResources.h"
#include "content/city/CityGeometry.h"
#include "content/city/OpenWorldScene.h"
#include "content/traffic/TrafficScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/traffic/TrafficLaneManager.h"

namespace traffic {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kProbeSpeed = 15.0f;
}  // namespace

city::CitySettings CitySettingsFor(int) {
    // The generated city's 4000 lanes hold thousands of vehicles: its plan does not grow.
    return city::CitySettings{};
}

TrafficBenchCity BuildTrafficBenchCity(engine::World& world, int vehicles,
                                       const city::CitySettings& settings) {
    TrafficBenchCity out;
    content::RegisterCarResources(world);
    city::LevelData level = city::GenerateCity(settings);
    {
        // Everything made in this block is assembled before it wakes; the scope has to close
        // before the map is activated and vehicles are spawned below.
        engine::BuildScope scope;
        city::CityObjects objects;
        objects.root = GameObject::Create("City");
        for (const city::CityMesh& m : city::BuildCityMeshes(level)) {
            // Only meshes with collision geometry become objects, and they get no renderer.
            if (!m.collision) continue;
            GameObject* go = GameObject::Create(m.name, &objects.root->transform());
            go->AddComponent<engine::MeshFilter>()->mesh = m.collision;
            objects.meshColliders.push_back({go, m.collision});
        }
        city::AddCityColliders(objects);
        out.manager = BuildLaneTraffic(world, level);
        out.probe = GameObject::Create("TrafficProbe");
    }
    // The probe drives downtown's ring road from the district's spawn point, on its lane.
    const city::Pose& spawn = level.spawnPoses.at(0);
    out.routeStart = spawn.position + engine::Vec3{0, 0.5f, 0};
    out.routeEnd = out.routeStart + spawn.rotation * engine::Vec3::forward() * 700;
    MoveProbe(out, 0);
    out.manager->SetActiveMap(0);
    out.manager->AddMonitoredTransform(out.probe->transform());
    // A draw may add no vehicle, so progress is read from the manager's count and the attempts are
    // capped: 100 vehicles allow at most 3000 draws. `spawned` can therefore end up below the
    // request.
    for (int attempt = 0; out.manager->TotalAIVehicles < vehicles && attempt < vehicles * 30;
         ++attempt)
        out.manager->SpawnRandomTrafficVehicle();
    out.spawned = out.manager->TotalAIVehicles;
    return out;
}

// Folds the distance driven into a there-and-back path. On a 700 m route, 60 s gives 900 m, which
// folds to 500 m from the start on the way back. The minimum length of 1 m keeps both the
// remainder and the division defined when the ends coincide.
void MoveProbe(const TrafficBenchCity& city, float seconds) {
    const float length = std::max(engine::Distance(city.routeStart, city.routeEnd), 1.0f);
    float along = std::fmod(seconds * kProbeSpeed, 2 * length);
    if (along > length) along = 2 * length - along;
    city.probe->transform().setPosition(
        engine::Lerp(city.routeStart, city.routeEnd, along / length));
}

int RunTrafficBenchCommand(int vehicles) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFrames = 30 * 60;
    engine::World world;
    world.setFixedFrameTime(kFrame);
    world.AddSystem<engine::PhysicsWorld>();
    TrafficBenchCity city = BuildTrafficBenchCity(world, vehicles, CitySettingsFor(vehicles));
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        MoveProbe(city, float(f) * kFrame);
        world.Frame();
        ms.push_back(city.manager->stats.lastStepSeconds * 1000.0);
    }
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= double(ms.size());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // With 1800 frames this picks index 1782 of the sorted times, leaving 17 entries after it; the
    // minimum keeps the index inside the array.
    const double p99 =
        sorted[std::min(sorted.size() - 1, std::size_t(double(sorted.size()) * 0.99))];
    int blocked = 0;
    if (const MapTrafficData* map = city.manager->ActiveMapTrafficData)
        for (const TrafficRoadData& road : map->RoadData)
            for (const TrafficLaneData& lane : road.Lanes)
                for (const AIVehicleLaneData& v : lane.ActiveAIVehicles)
                    if (v.LastBlockageReason != BlockageType::None) ++blocked;
    const TrafficLaneManager& m = *city.manager;
    std::printf(
        "traffic-bench: %d vehicles, mean %.3f ms/frame, p99 %.3f ms/frame, modes %d/%d/%d/%d, "
        "blocked %d\n",
        city.spawned, mean, p99, m.CalcMode0Count, m.CalcMode1Count, m.CalcMode2Count,
        m.CalcMode3Count, blocked);
    std::fflush(stdout);
    // The exit code reports only whether the full number was spawned, not how fast the frames
    // were.
    return city.spawned == vehicles ? 0 : 1;
}

}  // namespace traffic
