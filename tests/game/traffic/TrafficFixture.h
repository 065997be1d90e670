#pragma once
// A small lane network in a headless world with real physics: straight or
// curved lanes laid out in the test, loaded into a lane manager by the open
// world's own loader, with the real traffic vehicle templates.
#include <vector>

#include "content/cars/CarResources.h"
#include "content/city/LaneCurve.h"
#include "content/city/LevelData.h"
#include "content/traffic/TrafficScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/AICarHandler.h"
#include "game/traffic/TrafficLaneManager.h"
#include "tests/support/TestWorld.h"

class TrafficFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Random::InitState(7);
        world().AddSystem<engine::PhysicsWorld>();
        world().AddSystem<engine::AudioSystem>(true);
        content::RegisterCarResources(world());
    }

    static city::LaneLevelData Lane(engine::Vec3 from, engine::Vec3 to,
                                    std::vector<engine::Vec3> inner = {}) {
        city::LaneLevelData lane;
        lane.StartLane = from;
        lane.EndLane = to;
        lane.BezierPoints = std::move(inner);
        city::StoreLaneRotations(lane);
        return lane;
    }

    // Builds the manager (with its templates and effects) over `roads` of map 0.
    TrafficLaneManager& Build(std::vector<city::RoadLevelData> roads, bool signals = false) {
        city::LevelData level;
        level.TrafficData.resize(1);
        level.TrafficData[0].RoadData = std::move(roads);
        {
            engine::BuildScope scope;
            engine::GameObject* ground = engine::GameObject::Create("Ground");
            ground->transform().setPosition({0, -0.5f, 0});
            ground->AddComponent<engine::BoxCollider>()->size = {2000, 1, 2000};
            manager = traffic::BuildLaneTraffic(world(), level, {signals});
        }
        manager->SetActiveMap(0);
        return *manager;
    }

    static city::RoadLevelData Road(std::vector<city::LaneLevelData> lanes, int intersection = -1) {
        city::RoadLevelData road;
        road.RoadObj = "Road";
        road.IntersectionID = intersection;
        road.Lanes = std::move(lanes);
        return road;
    }

    // A vehicle on road/lane at `progress`; the spawn's own random progress is replaced.
    AIVehicleLaneData& Spawn(int road, int lane, float progress) {
        int before = manager->TotalAIVehicles;
        // The spawn draws its own progress; draw again when that spot was taken.
        for (int i = 0; i < 50 && manager->TotalAIVehicles == before; ++i)
            manager->SpawnRandomTrafficVehicle(road, lane);
        EXPECT_EQ(manager->TotalAIVehicles, before + 1) << "the spawn was refused";
        AIVehicleLaneData& entry = LaneOf(road, lane).ActiveAIVehicles.back();
        entry.VehicleProgress = progress;
        return entry;
    }

    // The lane entry of vehicle `id`, wherever it is now.
    AIVehicleLaneData* Entry(int id) {
        for (auto& road : manager->ActiveMapTrafficData->RoadData)
            for (auto& lane : road.Lanes)
                for (auto& e : lane.ActiveAIVehicles)
                    if (e.VehicleID == id) return &e;
        return nullptr;
    }

    TrafficLaneData& LaneOf(int road, int lane) {
        return manager->ActiveMapTrafficData->RoadData[std::size_t(road)].Lanes[std::size_t(lane)];
    }
    VehicleTrafficData& Car(int id) { return manager->CarObjects[std::size_t(id)]; }
    AICarHandler& Handler(int id) { return *Car(id).CarHandler; }

    // The player: a plain object the manager watches.
    engine::GameObject* Player(engine::Vec3 at) {
        engine::GameObject* p = engine::GameObject::Create("Player");
        p->transform().setPosition(at);
        manager->AddMonitoredTransform(p->transform());
        return p;
    }

    // A walkable square of road around the origin for the rejoin paths.
    void BakeFlatNavMesh(float half) {
        engine::MeshData quad;
        quad.positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
        quad.submeshes = {{0, 2, 1, 0, 3, 2}};
        auto mesh = std::make_shared<engine::NavMesh>();
        ASSERT_TRUE(mesh->Build({{&quad, engine::Mat4{}}}));
        engine::NavMeshSystem::Of(world()).setMesh(mesh);
    }

    TrafficLaneManager* manager = nullptr;
};
