// Frame cost of the open world as the renderer sees it, drawn at 1280 x 720
// headless on the machine's GL (Mesa llvmpipe here) with the HUD on top:
//  - BM_OpenWorldDrive: the open world as scene 2 builds it (the city's chunks
//    with their levels of detail, loose street lights and signs, the level's
//    parked cars as real car models, physics, the lane traffic with its cars and
//    junction lights) seen from a chase camera driving round downtown's race
//    loop at about 110 km/h, with the player's car in front;
//  - BM_OpenWorldTraffic: the same drive at rush hour: the lanes of the roads along
//    the route filled with traffic, about 60 cars in view (the drive's own 240 cars,
//    spread over the whole city, leave a handful in view);
//  - BM_OpenWorldDistricts: the same city from each district's spawn point in turn;
//  - BM_OpenWorldCrowded: downtown's spawn with 200 real cars parked in view, a stress case;
//  - BM_OpenWorldDriveHills: the drive with the horizon's hills the drive scene adds,
//    drawn by their own sky camera before the chase camera (what that pass costs);
//  - BM_PrimitiveGridFrame: a grid of thousands of separate primitive objects
//    with 200 box-and-cylinder cars, the worst case for per-object cost.
// Figures, each the median over the frames:
//  - frame_ms, p99_ms: one whole frame, median and 99th percentile: how often a new
//    picture is finished. llvmpipe rasterises on its own threads, and the renderer
//    lets one finished frame rasterise while the next is simulated and handed over,
//    so a frame's time includes waiting for the one before it to be done;
//  - engine_cpu_ms: the engine's own work in the frame's rendering: gathering,
//    choosing levels of detail, culling and sorting (no GL calls), in CPU time;
//  - render_ms: the renderer's CPU time on the calling thread, GL calls included
//    (llvmpipe shades vertices and sets triangles up there, inside each draw);
//  - triangles, shadow_triangles, draw_calls: submitted a frame, and of the
//    triangles those drawn into the sun's shadow map;
//  - cars_in_view: cars drawn whose centre lies in the camera's view volume;
//    awake_bodies: dynamic bodies the physics simulates (not asleep); traffic: the
//    lane traffic's cars in the whole city;
//  - thread_cpu_ms, all_threads_cpu_ms: CPU time of the calling thread, and of
//    every thread (rasteriser threads included): steadier than the wall clock
//    when other work loads the machine;
//  - rss_MB: resident memory once the scene is built.
// The cars' scripts and the physics run too.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include "content/cars/CarDetail.h"
#include "content/cars/CarResources.h"
#include "content/cars/CarSpec.h"
#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "content/city/ParkedCarSpot.h"
#include "content/scenes/StreetProps.h"
#include "content/traffic/TrafficScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatching.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/traffic/TrafficLaneManager.h"

using namespace engine;

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, const MaterialPtr& m,
                Transform* parent = nullptr) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, name, m, parent);
    go->transform().setLocalPosition(pos);
    go->transform().setLocalScale(size);
    return go;
}

// Scenery built from thousands of separate boxes, merged at load like a scene's static objects.
void BuildCity() {
    GameObject* scenery = GameObject::Create("Scenery");
    Transform* root = &scenery->transform();
    auto ground = Material::Create(Color(0.35f, 0.55f, 0.3f, 1));
    auto road = Material::Create(Color(0.25f, 0.25f, 0.27f, 1));
    auto marking = Material::Create(Color(0.95f, 0.95f, 0.9f, 1));
    auto water = Material::Create(Color(0.2f, 0.45f, 0.75f, 0.8f), RenderMode::Transparent);
    MaterialPtr walls[4] = {Material::Create(Color(0.8f, 0.75f, 0.65f, 1)),
                            Material::Create(Color(0.6f, 0.62f, 0.7f, 1)),
                            Material::Create(Color(0.75f, 0.5f, 0.4f, 1)),
                            Material::Create(Color(0.9f, 0.9f, 0.88f, 1))};
    GameObject* g = CreatePrimitive(PrimitiveType::Plane, "Ground", ground, root);
    g->transform().setLocalScale({100, 1, 100});
    Box("Water", {300, 0.05f, 300}, {300, 0.1f, 300}, water, root);
    for (int i = -10; i <= 10; ++i) {
        Box("RoadX", {0, 0.02f, i * 60.0f}, {1200, 0.04f, 12}, road, root);
        Box("RoadZ", {i * 60.0f, 0.02f, 0}, {12, 0.04f, 1200}, road, root);
        for (int k = -20; k <= 20; ++k)
            Box("Mark", {k * 30.0f, 0.05f, i * 60.0f}, {4, 0.02f, 0.3f}, marking, root);
    }
    for (int x = -9; x <= 9; ++x)
        for (int z = -9; z <= 9; ++z) {
            if ((x + z) % 3 == 0) continue;
            float h = Random::Range(8.0f, 40.0f);
            Box("Building", {x * 60.0f + 30, h / 2, z * 60.0f + 30}, {30, h, 30},
                walls[std::abs(x * 7 + z) % 4], root);
        }
    CombineStaticMeshes(*scenery);
}

void BuildCars(int count) {
    auto glass = Material::Create(Color(0.2f, 0.25f, 0.3f, 1));
    auto tyre = Material::Create(Color(0.08f, 0.08f, 0.08f, 1));
    for (int i = 0; i < count; ++i) {
        auto paint = Material::Create(Color(Random::Range(0.2f, 1.0f), Random::Range(0.1f, 0.9f),
                                            Random::Range(0.1f, 0.9f), 1));
        GameObject* car = GameObject::Create("car" + std::to_string(i));
        int lane = i % 20;
        car->transform().setPosition({(lane - 10) * 60.0f + 3, 0, (i / 20 - 5) * 25.0f});
        GameObject* chassis = GameObject::Create("Chassis", &car->transform());
        Box("body", {0, 0.6f, 0}, {1.8f, 0.7f, 4.2f}, paint, &chassis->transform());
        Box("cabin", {0, 1.2f, -0.2f}, {1.6f, 0.6f, 2.2f}, glass, &chassis->transform());
        for (int w = 0; w < 4; ++w) {
            GameObject* wheel =
                CreatePrimitive(PrimitiveType::Cylinder, "wheel", tyre, &car->transform());
            wheel->transform().setLocalPosition(
                {w % 2 ? 0.9f : -0.9f, 0.35f, w / 2 ? 1.4f : -1.4f});
            wheel->transform().setLocalRotation(Quat::Euler(0, 0, 90));
            wheel->transform().setLocalScale({0.7f, 0.15f, 0.7f});
        }
    }
}

// Cars two abreast along the straight roads nearest the camera, from every car resource in turn.
void ParkRealCars(engine::World& world, Vec3 camera, int count) {
    const city::LevelData& level = city::CityLevel();
    std::vector<const city::RoadSurface*> roads;
    for (const city::RoadSurface& r : level.roads)
        if (r.points.size() == 2 && r.kind != "junction" && r.kind != "arena" && !r.bridge &&
            Distance(r.points[0], r.points[1]) > 30)
            roads.push_back(&r);
    auto mid = [](const city::RoadSurface* r) { return (r->points[0] + r->points[1]) * 0.5f; };
    std::sort(roads.begin(), roads.end(), [&](auto* a, auto* b) {
        return (mid(a) - camera).sqrLength() < (mid(b) - camera).sqrLength();
    });
    content::RegisterCarResources(world);
    std::vector<std::string> names;
    for (int i = 0; i < content::kPlayerCarCount; ++i) names.push_back("car" + std::to_string(i));
    for (int i = 0; i < content::kTrafficCarCount; ++i)
        names.push_back("traffic" + std::to_string(i));
    for (int i = 0; i < content::kParkedCarCount; ++i)
        names.push_back("parked" + std::to_string(i));
    int placed = 0;
    for (const city::RoadSurface* r : roads) {
        Vec3 a = r->points[0], b = r->points[1];
        Vec3 dir = (b - a).normalized(), side{dir.z, 0, -dir.x};
        float length = Distance(a, b), yaw = std::atan2(dir.x, dir.z) * kRad2Deg;
        for (float t = 5; t < length - 5 && placed < count; t += 9)
            for (float lane : {-1.75f, 1.75f}) {
                if (placed == count) break;
                Vec3 p = a + dir * t + side * lane + Vec3{0, 0.5f, 0};
                world.Instantiate(names[placed % names.size()], p, Quat::Euler(0, yaw, 0));
                ++placed;
            }
        if (placed == count) return;
    }
}

void BuildHud() {
    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<ui::Canvas>();
    const char* labels[] = {"Speed 88 km/h", "Coins 1250", "Drift x3", "Time 01:24", "Nitro"};
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create(labels[i], &canvas->transform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->anchoredPosition = {160, -40.0f - i * 44};
        rt->sizeDelta = {300, 40};
        auto* t = go->AddComponent<ui::Text>();
        t->text = labels[i];
        t->fontSize = 30;
        t->alignment = TextAnchor::MiddleLeft;
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("gauge", &canvas->transform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 0};
        rt->anchoredPosition = {-100.0f - i * 160, 100};
        rt->sizeDelta = {140, 140};
        auto* img = go->AddComponent<ui::Image>();
        img->type = ui::ImageType::Filled;
        img->fillAmount = 0.3f + 0.2f * i;
        img->color = Color(1, 0.6f, 0.1f, 0.85f);
    }
}

enum class View { Drive, Traffic, Districts, Crowded, Grid };

constexpr int kTrafficCars = 240;  // as the drive scene starts them

// The level's parked cars as the drive scene shows them: a real car model in place of
// each spot's stand-in box.
void ParkLevelCars(engine::World& world) {
    content::RegisterCarResources(world);
    for (const city::ParkedCarData& car : city::CityLevel().parkedCars)
        world.Instantiate("parked" + std::to_string(car.carID),
                          car.pose.position + Vec3{0, 0.3f, 0}, car.pose.rotation);
    std::vector<GameObject*> spots;
    for (GameObject* go : world.AllObjects())
        if (go->GetComponent<city::ParkedCarSpot>()) spots.push_back(go);
    for (GameObject* spot : spots) DestroyImmediate(spot);
}

// Rush hour along the drive: every lane of the roads that start or end near the
// route filled about as densely as the traffic allows.
void FillLanesAlong(TrafficLaneManager& lanes, const std::vector<Vec3>& route) {
    constexpr float kNear = 30;            // m from the route
    constexpr int kLaneFillAttempts = 24;  // per lane; about 60 cars in view on average
    auto nearRoute = [&](Vec3 p) {
        for (std::size_t i = 0; i < route.size(); i += 5)
            if ((route[i] - p).sqrLength() < kNear * kNear) return true;
        return false;
    };
    MapTrafficData& map = *lanes.ActiveMapTrafficData;
    for (std::size_t r = 0; r < map.RoadData.size(); ++r) {
        const TrafficRoadData& road = map.RoadData[r];
        if (road.IntersectionID >= 0) continue;
        for (std::size_t l = 0; l < road.Lanes.size(); ++l) {
            const TrafficLaneData& lane = road.Lanes[l];
            if (!nearRoute(lane.StartLane) && !nearRoute(lane.EndLane)) continue;
            for (int attempt = 0; attempt < kLaneFillAttempts; ++attempt)
                lanes.SpawnRandomTrafficVehicle(int(r), int(l));
        }
    }
}

struct OpenWorld {
    World world;
    RenderSystem* render = nullptr;
    GameObject* camera = nullptr;
    GameObject* player = nullptr;
    std::vector<Vec3> route;  // where the drive goes, a metre apart
    explicit OpenWorld(View view) {
        world.setFixedFrameTime(1.0f / 60);
        WindowOptions options;
        options.headless = true;
        render = &world.AddSystem<RenderSystem>(options);
        world.AddSystem<ui::EventSystem>();
        Random::InitState(7);
        BuildScope scope;
        // The drive scene's daylight: fog from 140 m to 900 m.
        RenderSettingsData& rs = RenderSettings::current();
        rs = {};
        rs.fog = true;
        rs.fogStartDistance = 140;
        rs.fogEndDistance = 900;
        rs.fogColor = {0.74f, 0.82f, 0.92f, 1};
        rs.skyHorizonColor = rs.fogColor;
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 1.05f;
        sun->transform().setRotation(Quat::Euler(50, -30, 0));
        camera = GameObject::Create("Main Camera");
        camera->setTag("MainCamera");
        auto* cam = camera->AddComponent<Camera>();
        cam->farClipPlane = 1500;
        cam->fieldOfView = 62;
        if (view == View::Grid) {
            camera->transform().setPosition({-15, 30, -380});
            camera->transform().setEulerAngles({8, 10, 0});
            BuildCity();
            BuildCars(200);
        } else {
            // As the drive scene has it: colliders, physics, the lane traffic and its lights.
            world.AddSystem<PhysicsWorld>();
            city::AddCityColliders(city::BuildCity(world, city::CityLevel()));
            ParkLevelCars(world);
            player = world.Instantiate("car0", {}, Quat{});
            if (auto* body = player->GetComponent<Rigidbody>()) body->isKinematic = true;
            const auto& race = city::CityLevel().waypointChains[0].waypoints;
            for (std::size_t i = 0; i < race.size(); ++i) {
                Vec3 a = race[i].position, b = race[(i + 1) % race.size()].position;
                for (float t = 0; t < Distance(a, b); t += 1)
                    route.push_back(Lerp(a, b, t / Distance(a, b)));
            }
            if (view != View::Crowded) {
                TrafficLaneManager* lanes = traffic::BuildLaneTraffic(world, city::CityLevel());
                lanes->SetActiveMap(0);
                if (view == View::Traffic) FillLanesAlong(*lanes, route);
                lanes->AddMonitoredTransform(player->transform());
                for (int i = 0; i < kTrafficCars; ++i) lanes->SpawnRandomTrafficVehicle();
            }
            if (view == View::Crowded)
                ParkRealCars(world, city::CityLevel().spawnPoses[0].position, 200);
            Place(view, 0);
        }
        BuildHud();
    }
    // Frame n of a view: a chase camera behind the car.
    void Place(View view, int n) {
        if (!player) return;
        Vec3 at, fwd;
        if (view == View::Drive || view == View::Traffic) {
            std::size_t k = std::size_t(n * 2) % route.size();  // 2 m a frame at 60 frames a second
            at = route[k];
            fwd = (route[(k + 8) % route.size()] - at).normalized();
        } else {
            const auto& spawns = city::CityLevel().spawnPoses;
            const city::Pose& spawn =
                view == View::Crowded ? spawns[0] : spawns[std::size_t(n / 40) % spawns.size()];
            at = spawn.position;
            fwd = spawn.rotation * Vec3::forward();
        }
        if (auto* body = player->GetComponent<Rigidbody>())
            body->MovePosition(at + Vec3{0, 0.5f, 0}), body->MoveRotation(Quat::LookRotation(fwd));
        player->transform().SetPositionAndRotation(at + Vec3{0, 0.5f, 0}, Quat::LookRotation(fwd));
        camera->transform().setPosition(at - fwd * 9 + Vec3{0, 3.2f, 0});
        camera->transform().LookAt(at + fwd * 25 + Vec3{0, 1.2f, 0});
    }
};

// Cars drawn this frame within the camera's view (their level of detail shows them and
// their centre, give or take a car's half length, lies inside the view volume).
int CarsInView(const World& world, const Camera& camera) {
    Vec4 planes[6];
    FrustumPlanes(camera.viewProjection(), planes);
    int n = 0;
    for (content::CarDetail* car : world.FindObjectsOfType<content::CarDetail>())
        if (car->level() != content::CarDetail::Level::Hidden &&
            SphereVisible(planes, car->transform().position(), 2.5f))
            ++n;
    return n;
}

// Bodies the physics simulates this step: dynamic and awake.
int AwakeBodies(const World& world) {
    int n = 0;
    for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>())
        if (!body->isKinematic && !body->IsSleeping()) ++n;
    return n;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void MeasureFrames(benchmark::State& state, View view, bool hills = false) {
    OpenWorld ow(view);
    if (hills) scenes::BuildDistantHills({1250, 0, 1250}, {ow.camera->GetComponent<Camera>()});
    if (!ow.render->ready()) {
        state.SkipWithError("no GL context");
        return;
    }
    const double rss = ResidentKb() / 1024.0;
    ow.world.RunFrames(3);
    glFinish();
    std::vector<double> frames, engine, renders, cpu, all;
    int n = 0;
    long triangles = 0, shadowTriangles = 0, draws = 0;
    std::vector<double> carsInView, awake;
    const Camera* camera = ow.camera->GetComponent<Camera>();
    for (auto _ : state) {
        ow.Place(view, n++);
        double c0 = ThreadCpuSeconds(), p0 = ProcessCpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        ow.world.Frame();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu.push_back(ThreadCpuSeconds() - c0);
        all.push_back(ProcessCpuSeconds() - p0);
        frames.push_back(s);
        const FrameStats& st = ow.render->lastFrameStats();
        engine.push_back(st.buildSeconds);
        renders.push_back(st.renderSeconds);
        triangles += st.triangles;
        shadowTriangles += st.shadowTriangles;
        draws += st.drawCalls;
        state.SetIterationTime(s);
        if (n % 10 == 1) {  // sampled: counting walks the whole world
            carsInView.push_back(CarsInView(ow.world, *camera));
            awake.push_back(AwakeBodies(ow.world));
        }
    }
    {
        std::vector<double> f = frames;
        std::sort(f.begin(), f.end());
        state.counters["p99_ms"] = f.empty() ? 0 : f[f.size() * 99 / 100] * 1000;
    }
    state.counters["frame_ms"] = Median(frames) * 1000;
    state.counters["engine_cpu_ms"] = Median(engine) * 1000;
    state.counters["render_ms"] = Median(renders) * 1000;
    state.counters["thread_cpu_ms"] = Median(cpu) * 1000;
    state.counters["all_threads_cpu_ms"] = Median(all) * 1000;
    state.counters["triangles"] = double(triangles) / std::max(1, n);
    state.counters["shadow_triangles"] = double(shadowTriangles) / std::max(1, n);
    state.counters["draw_calls"] = double(draws) / std::max(1, n);
    state.counters["objects"] = double(ow.world.objectCount());
    state.counters["rss_MB"] = rss;
    state.counters["cars_in_view"] = Median(carsInView);
    state.counters["awake_bodies"] = Median(awake);
    if (TrafficLaneManager* m = TrafficLaneManager::Instance.get())
        state.counters["traffic"] = m->TotalAIVehicles;
    if (TrafficLaneManager* m = TrafficLaneManager::Instance.get())
        state.counters["traffic"] = m->TotalAIVehicles;
    const char* shot = std::getenv(view == View::Grid ? "CITYDRIVE_BENCH_GRID_SCREENSHOT"
                                                      : "CITYDRIVE_BENCH_SCREENSHOT");
    if (shot) ow.render->SaveScreenshot(shot);
}

void BM_OpenWorldDrive(benchmark::State& state) {
    MeasureFrames(state, View::Drive);
}
void BM_OpenWorldTraffic(benchmark::State& state) {
    MeasureFrames(state, View::Traffic);
}
void BM_OpenWorldDriveHills(benchmark::State& state) {
    MeasureFrames(state, View::Drive, true);
}
void BM_OpenWorldDistricts(benchmark::State& state) {
    MeasureFrames(state, View::Districts);
}
void BM_OpenWorldCrowded(benchmark::State& state) {
    MeasureFrames(state, View::Crowded);
}
void BM_PrimitiveGridFrame(benchmark::State& state) {
    MeasureFrames(state, View::Grid);
}
// The real scene first, so its resident memory figure is its own.
BENCHMARK(BM_OpenWorldDrive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_OpenWorldTraffic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_OpenWorldDriveHills)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_OpenWorldDistricts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_OpenWorldCrowded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PrimitiveGridFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
