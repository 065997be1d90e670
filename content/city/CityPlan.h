#pragma once
// What the city generator's stages share while they lay out one city: the
// level being filled, the road graph, the random source, the town grids and
// the named nodes and roads later stages build on. Each stage is a function
// of its own file; CityGenerator runs them in order.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/city/CityGenerator.h"
#include "content/city/CityRandom.h"
#include "content/city/LevelData.h"
#include "content/city/RoadGraph.h"
#include "content/city/RoadIndex.h"

namespace city {

// An axis-aligned rectangle in plan.
struct Rect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
    bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    float Width() const { return x1 - x0; }
    float Depth() const { return z1 - z0; }
    Rect Inset(float d) const { return {x0 + d, z0 + d, x1 - d, z1 - d}; }
    engine::Vec3 Centre(float y = 0) const { return {(x0 + x1) / 2, y, (z0 + z1) / 2}; }
};

// The plan footprint of a box (any yaw) as its bounding rectangle.
Rect FootprintOf(const Box& box);
// A box's footprint holds the point (yaw respected), grown by margin.
bool BoxCovers(const Box& box, float x, float z, float margin = 0);
// Two boxes overlap in plan (separating axes), the first grown by margin.
bool BoxesOverlap(const Box& a, const Box& b, float margin = 0);

// A town district's street grid: roads along the x-lines (running north-south)
// and z-lines (running east-west), junctions where they cross.
struct TownGrid {
    int district = 0;
    std::vector<float> xs, zs;
    std::vector<RoadProfile> xProfile, zProfile;
    // (i, j, alongX): the segment of x-line i between z-lines j and j + 1
    // (alongX false) or of z-line j between x-lines i and i + 1 (alongX true).
    std::set<std::tuple<int, int, bool>> missing;
    std::set<std::pair<int, int>> missingNodes;  // lines cross here without a junction
    std::vector<Rect> corridors;                 // kept free of blocks (a highway's foot)
};

struct CityPlan {
    explicit CityPlan(const CitySettings& s) : settings(s), rng(s.seed) {}

    const CitySettings& settings;
    CityRandom rng;
    LevelData level;
    RoadGraph graph;
    std::unique_ptr<RoadIndex> roads;  // once the roads are built
    std::vector<TownGrid> grids;
    std::map<std::string, int> nodes;    // named junctions
    std::map<std::string, int> roadIds;  // named roads of the graph
    std::vector<Rect> keepClear;         // ramp run-ups and landings: no furniture, no buildings
    std::map<std::pair<long long, long long>, int> nodeAt;

    // Ground height without roads (terrain, or flat ground).
    float Ground(float x, float z) const;
    // Height a road takes where it follows the ground.
    float RoadGround(float x, float z) const { return Ground(x, z) - level.groundY; }
    // The junction at a point, made on first use at the road height there.
    int Node(float x, float z, float turnaround = 0);
    // A flat straight road between two nodes on one axis (or following the ground in the hills).
    int Straight(int a, int b, const RoadProfile& profile, const std::string& name);
    bool Water(float x, float z, float margin = 0) const;
};

// Road kinds the districts use.
RoadProfile StreetProfile();
RoadProfile AvenueProfile();
RoadProfile HighwayProfile();
RoadProfile MountainProfile();
RoadProfile CountryProfile();

// The stages, in the order they run.
void ShapeTerrain(CityPlan& plan);
void PlaceDistricts(CityPlan& plan);
void LayRoads(CityPlan& plan);
void CarveTerrain(CityPlan& plan);
void PlaceWater(CityPlan& plan);
void LayBlocks(CityPlan& plan);
void PlaceRamps(CityPlan& plan);
void RaiseBuildings(CityPlan& plan);
void PlaceLandmarks(CityPlan& plan);
void PlaceFurniture(CityPlan& plan);
void PlaceParkedCars(CityPlan& plan);
void BuildBounds(CityPlan& plan);
void PlaceSpawnsAndRaces(CityPlan& plan);

// Levels a rectangle of the terrain to a height (ramp landings in the hills).
void FlattenTerrain(CityPlan& plan, const Rect& area, float height, float blend);

}  // namespace city
