#pragma once
// Inside the city's mesh building: the chunked builders every part adds to,
// the palette, and the parts themselves (one file each).
#include <map>
#include <string>
#include <tuple>

#include "content/city/CityGeometry.h"
#include "content/city/MeshBuilder.h"

namespace city {

class ChunkedMeshes {
public:
    // The builder of a category's chunk holding (x, z): full detail, far, or collision.
    // Categories: "Ground", "Terrain", "Roads", "Buildings", "Structures", "Furniture",
    // "Landmarks", "Rim"; each chunk's categories are merged into one mesh per level.
    MeshBuilder& Near(const std::string& category, float x, float z) {
        return At(category, x, z, 0);
    }
    MeshBuilder& Far(const std::string& category, float x, float z) {
        return At(category, x, z, 1);
    }
    MeshBuilder& Collision(const std::string& category, float x, float z) {
        return At(category, x, z, 2);
    }
    // Geometry that is the same near and far.
    MeshBuilder& Both(const std::string& category, float x, float z) {
        return At(category, x, z, 3);
    }
    std::vector<CityMesh> Finish();

private:
    MeshBuilder& At(const std::string& category, float x, float z, int level);
    std::map<std::tuple<std::string, int, int, int>, MeshBuilder> builders_;
};

namespace palette {
inline constexpr engine::Color kAsphalt{0.2f, 0.2f, 0.22f};
inline constexpr engine::Color kDesertAsphalt{0.32f, 0.3f, 0.29f};
inline constexpr engine::Color kConcrete{0.66f, 0.65f, 0.62f};
inline constexpr engine::Color kSidewalk{0.7f, 0.69f, 0.66f};
inline constexpr engine::Color kKerb{0.55f, 0.55f, 0.53f};
inline constexpr engine::Color kPavement{0.6f, 0.58f, 0.54f};
inline constexpr engine::Color kGrass{0.33f, 0.52f, 0.25f};
inline constexpr engine::Color kLawn{0.38f, 0.58f, 0.28f};
inline constexpr engine::Color kGravel{0.5f, 0.48f, 0.44f};
inline constexpr engine::Color kSand{0.86f, 0.74f, 0.52f};
inline constexpr engine::Color kRock{0.52f, 0.47f, 0.42f};
inline constexpr engine::Color kRedRock{0.7f, 0.42f, 0.28f};
inline constexpr engine::Color kLineWhite{0.92f, 0.92f, 0.9f};
inline constexpr engine::Color kLineYellow{0.95f, 0.78f, 0.2f};
inline constexpr engine::Color kBasin{0.25f, 0.3f, 0.32f};
inline constexpr engine::Color kWater{0.16f, 0.38f, 0.58f, 0.85f};
inline constexpr engine::Color kTrunk{0.4f, 0.28f, 0.17f};
inline constexpr engine::Color kLeaves{0.22f, 0.48f, 0.2f};
inline constexpr engine::Color kPineLeaves{0.14f, 0.34f, 0.18f};
inline constexpr engine::Color kMetal{0.35f, 0.37f, 0.4f};
}  // namespace palette

// Ground height the meshes stand on: the terrain, else the flat ground.
float GroundHeight(const LevelData& level, float x, float z);

void AddGround(const LevelData& level, ChunkedMeshes& out);  // plates, blocks, water basins
void AddTerrain(const LevelData& level,
                ChunkedMeshes& out);  // the height field and the rim beyond the walls
void AddRoads(const LevelData& level,
              ChunkedMeshes& out);  // surfaces, markings, sides, bridge decks
void AddBuildings(const LevelData& level, ChunkedMeshes& out);
void AddLandmarks(const LevelData& level, ChunkedMeshes& out);
void AddStructures(const LevelData& level, ChunkedMeshes& out);  // walls, pillars, parapets, piers
void AddFurniture(const LevelData& level, ChunkedMeshes& out);   // the props that stand firm

// One prop's shape at a pose (shared by the chunk meshes and the loose props' meshes).
void BuildProp(MeshBuilder& b, const std::string& kind, engine::Vec3 foot, float yaw);

}  // namespace city
