#pragma once
// Scene 2, the open world: the city's static objects built from its level
// data, and its navigation mesh baked into the world's NavMeshSystem.
#include <memory>
#include <vector>

#include "content/city/CityGeometry.h"
#include "content/city/LevelData.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace city {

// What the city builder made that needs physics shapes.
struct CityObjects {
    engine::GameObject* root = nullptr;
    // Static level geometry: a mesh collider over each object's MeshFilter mesh.
    std::vector<engine::Ref<engine::GameObject>> meshColliders;
    // Boxes centred on their object: barriers, props, parked cars; triggers for water.
    struct BoxShape {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 size;
        bool trigger = false;
    };
    std::vector<BoxShape> boxColliders;
};

// The scene builder the game registers for build index 2.
void BuildOpenWorld(engine::World& world);

// Objects named as the game looks them up: "City" with "Roads", "Ground",
// "Buildings0".."Buildings5", "Ramps"/"Ramp0".., "map1".."map5" (barrier
// boxes as children), "Water" volumes (tag "Water"), "WaterPoints" (exit
// points as children), "SpawnPoints"/"SpawnPos0".."SpawnPos5", race holders
// "Waypoints"/"Race0".. with "w1".."wN", "TrafficRoads" (one per lane road),
// "ParkedCars" (ParkedCarSpot), "VehicleTestStart"; and "SPAWNPOS" at the root.
CityObjects BuildCity(engine::World& world, const LevelData& level);

// Gives the city its colliders: mesh colliders over the level meshes, boxes
// for barriers, props and parked cars, box triggers for water. Built without
// engine/physics the city has none and this only logs.
void AddCityColliders(const CityObjects& objects);

std::unique_ptr<engine::NavMesh> BakeCityNavMesh(const LevelData& level,
                                                 const std::vector<CityMesh>& meshes);
// The navigation mesh of CityLevel(), baked on the first load of the open world
// and reused by every later load (restarts) of the run.
std::shared_ptr<const engine::NavMesh> CityNavMesh(const std::vector<CityMesh>& meshes);

}  // namespace city
