#pragma once
// The city's static geometry as CPU meshes, shared by the renderer, the mesh
// colliders and the navigation-mesh bake.
#include <string>
#include <vector>

#include "content/city/LevelData.h"
#include "engine/core/MeshData.h"

namespace city {

// A mesh in world space (its object sits at the origin).
struct CityMesh {
    std::string name;
    engine::MeshDataPtr mesh;
    bool walkable = true;  // part of the navigation-mesh bake
    bool solid = true;     // gets a mesh collider
};

// Roads, lane markings, ground, buildings per district, water basins.
std::vector<CityMesh> BuildCityMeshes(const LevelData& level);

// Meshes in the local space of their object.
engine::MeshDataPtr BuildRampMesh(
    const RampData& ramp);  // rises along +z, origin at the foot's centre
engine::MeshDataPtr BuildBoxMesh(engine::Vec3 size, engine::Color color);  // centred
engine::MeshDataPtr BuildWaterSurfaceMesh(const WaterData& water);  // about the volume's centre

}  // namespace city
