#pragma once
// The city's static geometry as CPU meshes, cut into square chunks so the
// renderer can leave out what is out of view, with a plainer second level
// of detail for far away. Shared by the renderer, the mesh colliders and the
// navigation-mesh bake.
#include <string>
#include <vector>

#include "content/city/LevelData.h"
#include "engine/core/MeshData.h"

namespace city {

constexpr float kChunkSize = 200;  // m, side of a render chunk

// One category of one chunk, in world space (its object sits at the origin).
struct CityMesh {
    std::string name;      // category and chunk, e.g. "Roads_6_3"
    std::string category;  // "Ground", "Terrain", "Roads", "Buildings", "Structures", "Furniture", "Landmarks", "Rim"
    int chunkX = 0, chunkZ = 0;
    engine::MeshDataPtr mesh;       // full detail
    engine::MeshDataPtr far;        // plainer, for far away; null: the same mesh
    engine::MeshDataPtr collision;  // what colliders use; null: the full mesh
    bool walkable = false;          // part of the navigation-mesh bake
    bool solid = true;              // gets a mesh collider
};

std::vector<CityMesh> BuildCityMeshes(const LevelData& level);

// Meshes in the local space of their object.
engine::MeshDataPtr BuildRampMesh(const RampData& ramp);  // rises along +z, origin at its middle
engine::MeshDataPtr BuildBoxMesh(engine::Vec3 size, engine::Color color);  // centred
engine::MeshDataPtr BuildWaterSurfaceMesh(const WaterData& water);  // about the volume's centre
// A loose prop ("streetlight", "sign") standing on its origin, facing +z.
engine::MeshDataPtr BuildPropMesh(const std::string& kind);
// A barrier block: red and white stripes.
engine::MeshDataPtr BuildBarrierMesh(engine::Vec3 size);

}  // namespace city
