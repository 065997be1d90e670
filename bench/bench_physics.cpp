// One physics step of the open world with driven cars: the generated city
// (its mesh colliders, barriers and props) and 50 or 300 cars on its roads,
// each on its own lane, held at about 50 km/h along a 50 m stretch of its road
// (and put back at its start when through). A frame at the
// fixed frame time runs exactly one fixed step: the cars' controllers and
// wheels, the Bullet step, contacts and the wheel models' placement.
// Goals: 50 cars at most 1 ms median, 300 cars at most 4 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/cars/CarResources.h"
#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

using namespace engine;

namespace {

struct DrivenCar {
    RCC_CarControllerV3* controller = nullptr;
    float yaw = 0;  // degrees, the road's way
    Vec3 start;
};

// A car this far from where it started goes back there, still moving: every
// car keeps driving its stretch of road instead of piling up at the city's edge.
constexpr float kStretch = 50;

struct CityTraffic {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<DrivenCar> cars;

    explicit CityTraffic(int count) {
        Debug::SetEcho(false);
        world->setFixedFrameTime(0.02f);
        world->AddSystem<PhysicsWorld>();
        content::RegisterCarResources(*world);
        const city::LevelData& level = city::CityLevel();
        city::AddCityColliders(city::BuildCity(*world, level));
        placeCars(level, count);
        for (int i = 0; i < 50; ++i) world->Frame();  // onto the springs
        for (int i = 0; i < 150; ++i) Drive();        // up to speed
    }

    // Two cars a lane on each straight street, both ways, until there are enough.
    void placeCars(const city::LevelData& level, int count) {
        int made = 0;
        for (const city::RoadSurface& road : level.roads) {
            if (road.points.size() != 2 || road.kind != "street" || road.bridge) continue;
            Vec3 a = road.points[0], b = road.points[1];
            float length = Distance(a, b);
            if (length < 40) continue;
            Vec3 along = (b - a) / length, right{along.z, 0, -along.x};
            float yaw0 = std::atan2(along.x, along.z) * kRad2Deg;
            Vec3 centre = (a + b) * 0.5f;
            for (float s : {-0.25f, 0.25f})
                for (int way : {1, -1}) {
                    if (made >= count) return;
                    Vec3 at = centre + along * (s * length) +
                              right * (float(way) * level.laneOffset) + Vec3{0, 0.6f, 0};
                    float yaw = yaw0 + (way > 0 ? 0.0f : 180.0f);
                    GameObject* car = world->Instantiate("car" + std::to_string(made % 16), at,
                                                         Quat::Euler(0, yaw, 0));
                    cars.push_back({car->GetComponent<RCC_CarControllerV3>(), yaw, at});
                    ++made;
                }
        }
    }

    // Keeps every car on its road's heading at about 50 km/h, then runs one frame.
    void Drive() {
        for (DrivenCar& c : cars) {
            Transform& t = c.controller->transform();
            if (Distance(t.position(), c.start) > kStretch) {
                Rigidbody* body = c.controller->rigid();
                Vec3 v = body->velocity();
                body->setPosition(c.start);
                body->setRotation(Quat::Euler(0, c.yaw, 0));
                body->setVelocity(t.forward() * v.length());
                body->setAngularVelocity({});
            }
            Vec3 fwd = c.controller->transform().forward();
            float heading = std::atan2(fwd.x, fwd.z) * kRad2Deg;
            c.controller->steerInput = Clamp(DeltaAngle(heading, c.yaw) * 0.05f, -1, 1);
            c.controller->gasInput = c.controller->speed < 50 ? 0.7f : 0.1f;
        }
        world->Frame();
    }
};

void BM_PhysicsStepCityCars(benchmark::State& state) {
    CityTraffic traffic(static_cast<int>(state.range(0)));
    for (auto _ : state) traffic.Drive();
    state.counters["cars"] = static_cast<double>(traffic.cars.size());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PhysicsStepCityCars)
    ->Arg(50)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
