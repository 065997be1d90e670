#pragma once
// Scene 2, the open world: the city's static objects built from its level
// data (chunked, with levels of detail), its loose street furniture, and its
// navigation mesh baked into the world's NavMeshSystem.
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
    // Static level geometry: a mesh collider over the given mesh.
    struct MeshShape {
        engine::Ref<engine::GameObject> object;
        engine::MeshDataPtr mesh;
    };
    std::vector<MeshShape> meshColliders;
    // Boxes centred on their object: barriers, props, parked cars; triggers for water.
    struct BoxShape {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 size;
        bool trigger = false;
    };
    std::vector<BoxShape> boxColliders;
    // Street lights and signs: loose bodies that rest until something hits them.
    struct LooseShape {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 size;  // box about the object's origin, raised by half its height
        float mass = 80;
    };
    std::vector<LooseShape> looseProps;
};

// The scene builder the game registers for build index 2.
void BuildOpenWorld(engine::World& world);

// Objects named as the game looks them up: "City" with "Chunks" (one object
// per chunk, "Chunk_<x>_<z>", its "Near" and "Far" levels), "Ramps"/<ramp name>,
// "map1".."map5" (barrier boxes as children), "Water" volumes (tag "Water"),
// "WaterPoints" (exit points as children), "SpawnPoints"/"SpawnPos0"..
// "SpawnPos5", race holders "Waypoints"/"Race0".. with "w1".."wN",
// "TrafficRoads" (one per lane road), "LooseProps"/"Loose_<x>_<z>", "ParkedCars"
// (ParkedCarSpot), "VehicleTestStart"; and "SPAWNPOS" at the root.
CityObjects BuildCity(engine::World& world, const LevelData& level);

// Gives the city its colliders: mesh colliders over the level meshes, boxes
// for barriers, props and parked cars, box triggers for water, loose bodies
// for the street lights and signs. Built without engine/physics the city has
// none and this only logs.
void AddCityColliders(const CityObjects& objects);

std::unique_ptr<engine::NavMesh> BakeCityNavMesh(const LevelData& level,
                                                 const std::vector<CityMesh>& meshes);
// The navigation mesh of CityLevel(), baked on the first load of the open world
// and reused by every later load (restarts) of the run.
std::shared_ptr<const engine::NavMesh> CityNavMesh(const std::vector<CityMesh>& meshes);
// The city's meshes, built on the first load and shared by every later one.
const std::vector<CityMesh>& CityMeshes();

}  // namespace city
