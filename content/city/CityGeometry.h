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

// Everything static in one chunk, in world space (its object sits at the origin).
struct CityMesh {
    std::string name;  // "Chunk_<x>_<z>"
    int chunkX = 0, chunkZ = 0;
    engine::MeshDataPtr mesh;       // full detail: window bands, roofs, markings, furniture
    engine::MeshDataPtr far;        // plain boxes, no markings or furniture; null: the same mesh
    engine::MeshDataPtr collision;  // what a car runs into (buildings as boxes); may be null
    engine::MeshDataPtr roads;  // the drivable surfaces, for the navigation-mesh bake; may be null
};

std::vector<CityMesh> BuildCityMeshes(const LevelData& level);

// Meshes in the local space of their object.
// A ramp rises along +z from its foot's middle: a curved foot over the first
// kRampFootShare of its length (a car's springs take it in their stride), then
// straight up to the lip.
constexpr float kRampFootShare = 0.45f;
engine::MeshDataPtr BuildRampMesh(const RampData& ramp);  // origin at its middle
float RampLipAngle(const RampData& ramp);                 // degrees above the ground at the lip
// The surface's height over the ground `along` metres from the foot.
float RampSurfaceHeight(const RampData& ramp, float along);
engine::MeshDataPtr BuildBoxMesh(engine::Vec3 size, engine::Color color);  // centred
engine::MeshDataPtr BuildWaterSurfaceMesh(const WaterData& water);  // about the volume's centre
// A loose prop ("streetlight", "sign") standing on its origin, facing +z.
engine::MeshDataPtr BuildPropMesh(const std::string& kind);
// A barrier block: red and white stripes.
engine::MeshDataPtr BuildBarrierMesh(engine::Vec3 size);

}  // namespace city
