#pragma once
// A city with lane traffic and one monitored transform driving through it, for
// `citydrive --traffic-bench N` and the traffic benchmarks: the generated city
// (grown until its lanes hold N vehicles), its road and building colliders,
// the lane manager with N vehicles, and a probe that drives along a road.
// (The generated city's lanes hold thousands: it no longer needs to grow.)
#include <string>

#include "content/city/CityGenerator.h"
#include "engine/core/World.h"

class TrafficLaneManager;

namespace traffic {

struct TrafficBenchCity {
    TrafficLaneManager* manager = nullptr;
    engine::GameObject* probe = nullptr;
    int spawned = 0;
    engine::Vec3 routeStart, routeEnd;  // the probe drives this stretch to and fro
};

// The city to build for that many vehicles: the default one.
city::CitySettings CitySettingsFor(int vehicles);

// Builds into `world` (which needs a PhysicsWorld); spawns up to `vehicles`, retrying
// the random draws that hit a junction or a taken spot.
TrafficBenchCity BuildTrafficBenchCity(engine::World& world, int vehicles,
                                       const city::CitySettings& settings);

// Puts the probe where it is `seconds` into its drive (15 m/s).
void MoveProbe(const TrafficBenchCity& city, float seconds);

// Runs 30 s of frames at 60 frames a second and prints the traffic's share of them.
int RunTrafficBenchCommand(int vehicles);

}  // namespace traffic
