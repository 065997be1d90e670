// Frame cost of the open world as the renderer sees it, drawn at 1280 x 720
// headless with the HUD on top:
//  - BM_OpenWorldFrame: the generated city (content/city) and 200 real car
//    resources (content/cars) parked along the roads in front of the camera;
//  - BM_PrimitiveGridFrame: a grid of thousands of separate primitive objects
//    with 200 box-and-cylinder cars, the worst case for per-object cost.
// The time is the CPU time of a whole world frame (build and submit; the cars'
// scripts run too, without physics); the GPU's own work is kept out by waiting
// for it (glFinish) outside the timed part. render_median_ms is the renderer's
// share of it, build_median_ms the engine's own gathering, culling and sorting.
// On a software GL (Mesa llvmpipe) the vertex and triangle work runs on the
// calling thread inside each draw, so it counts too: "triangles" says how much.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include "content/cars/CarResources.h"
#include "content/cars/CarSpec.h"
#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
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

using namespace engine;

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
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
            GameObject* wheel = CreatePrimitive(PrimitiveType::Cylinder, "wheel", tyre,
                                                &car->transform());
            wheel->transform().setLocalPosition({w % 2 ? 0.9f : -0.9f, 0.35f, w / 2 ? 1.4f : -1.4f});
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

struct OpenWorld {
    World world;
    RenderSystem* render = nullptr;
    explicit OpenWorld(bool realCity) {
        world.setFixedFrameTime(0.02f);
        WindowOptions options;
        options.headless = true;
        if (std::getenv("BENCH_SMALL")) options.width = 320, options.height = 180;
        render = &world.AddSystem<RenderSystem>(options);
        world.AddSystem<ui::EventSystem>();
        Random::InitState(7);
        RenderSettingsData& rs = RenderSettings::current();
        rs.fog = true;
        rs.fogStartDistance = 140;
        rs.fogEndDistance = 900;
        rs.fogColor = rs.skyHorizonColor;
        BuildScope scope;
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform().setEulerAngles({50, -30, 0});
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>()->farClipPlane = 900;
        if (realCity) {
            const city::Pose& spawn = city::CityLevel().SPAWNPOS;
            Vec3 forward = spawn.rotation * Vec3::forward();
            cam->transform().setPosition(spawn.position - forward * 12 + Vec3{0, 6, 0});
            cam->transform().setRotation(spawn.rotation * Quat::Euler(12, 0, 0));
            if (!std::getenv("BENCH_NOCITY")) city::BuildCity(world, city::CityLevel());
            ParkRealCars(world, spawn.position, std::getenv("BENCH_CARS") ? std::atoi(std::getenv("BENCH_CARS")) : 200);
        } else {
            cam->transform().setPosition({-15, 30, -380});
            cam->transform().setEulerAngles({8, 10, 0});
            BuildCity();
            BuildCars(200);
        }
        BuildHud();
        if (const char* off = std::getenv("BENCH_OFF"))
            if (GameObject* g = GameObject::Find(std::string("City/") + off)) g->SetActive(false);
    }
};

void MeasureFrames(benchmark::State& state, bool realCity) {
    OpenWorld ow(realCity);
    if (!ow.render->ready()) {
        state.SkipWithError("no GL context");
        return;
    }
    ow.world.RunFrames(3);
    glFinish();
    std::vector<double> samples, builds, renders, cpu;
    for (auto _ : state) {
        double c0 = ThreadCpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        ow.world.Frame();
        auto t1 = std::chrono::steady_clock::now();
        cpu.push_back(ThreadCpuSeconds() - c0);
        glFinish();
        double s = std::chrono::duration<double>(t1 - t0).count();
        samples.push_back(s);
        builds.push_back(ow.render->lastFrameStats().buildSeconds);
        renders.push_back(ow.render->lastFrameStats().renderSeconds);
        state.SetIterationTime(s);
    }
    std::sort(samples.begin(), samples.end());
    std::sort(builds.begin(), builds.end());
    std::sort(renders.begin(), renders.end());
    std::sort(cpu.begin(), cpu.end());
    // The calling thread's own CPU time: steadier than the wall clock on a busy machine.
    state.counters["thread_cpu_median_ms"] = cpu[cpu.size() / 2] * 1000;
    state.counters["triangles"] = double(ow.render->lastFrameStats().triangles);
    state.counters["render_median_ms"] = renders[renders.size() / 2] * 1000;
    state.counters["build_median_ms"] = builds[builds.size() / 2] * 1000;
    state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
    state.counters["draw_calls"] = ow.render->lastFrameStats().drawCalls;
    state.counters["objects"] = double(ow.world.objectCount());
    state.counters["rss_MB"] = ResidentKb() / 1024.0;
    const char* shot =
        std::getenv(realCity ? "CITYDRIVE_BENCH_SCREENSHOT" : "CITYDRIVE_BENCH_GRID_SCREENSHOT");
    if (shot) ow.render->SaveScreenshot(shot);
}

void BM_OpenWorldFrame(benchmark::State& state) {
    MeasureFrames(state, true);
}
void BM_PrimitiveGridFrame(benchmark::State& state) {
    MeasureFrames(state, false);
}
// The real scene first, so its resident memory figure is its own.
BENCHMARK(BM_OpenWorldFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PrimitiveGridFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
