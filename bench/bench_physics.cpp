// One physics step of the driving scene: 50 driven cars (four wheels each) in
// static city geometry. Until the generated city is merged this stands in for
// it with a flat 2 km ground and 400 box buildings around the streets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/cars/CarResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

using namespace engine;

namespace {

void StaticBox(Vec3 center, Vec3 size) {
    auto* go = GameObject::Create("static");
    go->transform().setPosition(center);
    go->AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
}

struct DrivingScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<RCC_CarControllerV3*> cars;

    DrivingScene() {
        Debug::SetEcho(false);
        world->setFixedFrameTime(0.02f);
        world->AddSystem<PhysicsWorld>();
        content::RegisterCarResources(*world);
        StaticBox({0, -0.5f, 0}, {2000, 1, 2000});
        // A 20 x 20 grid of blocks, 60 m apart, with 30 m streets between them.
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) {
                float h = 8.0f + static_cast<float>((i * 7 + j * 13) % 5) * 6.0f;
                StaticBox({-570.0f + i * 60, h * 0.5f, -570.0f + j * 60}, {30, h, 30});
            }
        for (int k = 0; k < 50; ++k) {
            std::string name = "car" + std::to_string(k % 16);
            // Each car on its own street, driving along it.
            Vec3 at{-540.0f + (k % 10) * 120, 0.5f, -540.0f + (k / 10) * 240};
            cars.push_back(world->Instantiate(name, at, {})->GetComponent<RCC_CarControllerV3>());
        }
        for (int i = 0; i < 50; ++i) world->Frame();  // settle
        for (auto* c : cars) c->gasInput = 0.6f;
        for (int i = 0; i < 100; ++i) world->Frame();  // get going
    }
};

void BM_PhysicsStep50Cars(benchmark::State& state) {
    DrivingScene scene;
    int frame = 0;
    for (auto _ : state) {
        // Gentle weaving keeps every tyre working without leaving the street.
        float steer = 0.2f * std::sin(frame++ * 0.05f);
        for (auto* c : scene.cars) c->steerInput = steer;
        scene.world->Frame();  // one frame = one fixed step at this frame time
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep50Cars)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
