#pragma once
// The open world's waypoint traffic: a spawner that drops its checkers around the
// player camera and sends cars round the city's waypoint loops (the race loops of
// every district), the car templates ("WaypointCar0".."WaypointCar7": the city's
// traffic cars on their own controller, driven by a car AI) and the physics layers
// of the waypoints and the cars' sensors.
#include "content/city/LevelData.h"
#include "engine/core/World.h"

class TorviFastTraffic;

namespace traffic {

// Physics layers: waypoints meet only the checkers and spawn blockers; a car's
// front sensor meets only cars.
constexpr int kWaypointLayer = 10;
constexpr int kWaypointSensorLayer = 11;
constexpr int kCarSensorLayer = 12;

void RegisterWaypointTrafficResources(engine::World& world);

// Sets the layer matrix above on the world's physics.
void SeparateWaypointLayers();

struct WaypointTrafficOptions {
    int maxCars = 6;
    float checkerDistance = 110;  // m from the camera to each checker's middle
    float hideDistance = 230;     // m
};

// The object "WaypointTraffic" with the level's chains under "Ways" (numbered from
// 1), its checkers and templates; the camera is what it spawns around.
TorviFastTraffic* BuildWaypointTraffic(engine::World& world, const city::LevelData& level,
                                       engine::GameObject* playerCamera,
                                       const WaypointTrafficOptions& options = {});

}  // namespace traffic
