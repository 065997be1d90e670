// The road plan: a street grid in each town district, the ring road through
// all six districts, the elevated highway from the desert over downtown to
// the industrial area, the hills' loop and mountain road with its hairpins up
// to the viewpoint, the desert's long straights and the stunt arena, and the
// harbour's waterfront road with its piers.
#include <algorithm>
#include <cmath>

#include "content/city/CityPlan.h"

namespace city {

using engine::Vec2;
using engine::Vec3;

namespace {

std::string Id(const char* prefix, int a, int b) {
    std::string s = prefix;
    s += "_" + std::to_string(a) + "_" + std::to_string(b);
    return s;
}

void LayGrid(CityPlan& plan, const TownGrid& g, const char* prefix) {
    const int nx = int(g.xs.size()), nz = int(g.zs.size());
    auto present = [&](int i, int j) { return !g.missingNodes.count({i, j}); };
    for (int i = 0; i < nx; ++i) {
        int prev = -1;
        for (int j = 0; j < nz; ++j) {
            if (!present(i, j)) continue;
            if (prev >= 0 && !g.missing.count({i, prev, false}))
                plan.Straight(plan.Node(g.xs[std::size_t(i)], g.zs[std::size_t(prev)]),
                              plan.Node(g.xs[std::size_t(i)], g.zs[std::size_t(j)]),
                              g.xProfile[std::size_t(i)], Id(prefix, i, prev) + "_ns");
            prev = j;
        }
    }
    for (int j = 0; j < nz; ++j) {
        int prev = -1;
        for (int i = 0; i < nx; ++i) {
            if (!present(i, j)) continue;
            if (prev >= 0 && !g.missing.count({prev, j, true}))
                plan.Straight(plan.Node(g.xs[std::size_t(prev)], g.zs[std::size_t(j)]),
                              plan.Node(g.xs[std::size_t(i)], g.zs[std::size_t(j)]),
                              g.zProfile[std::size_t(j)], Id(prefix, prev, j) + "_ew");
            prev = i;
        }
    }
}

TownGrid Grid(int district, std::vector<float> xs, std::vector<float> zs,
              std::vector<float> avenueXs, std::vector<float> avenueZs) {
    TownGrid g;
    g.district = district;
    g.xs = std::move(xs);
    g.zs = std::move(zs);
    for (float x : g.xs) {
        bool avenue = std::find(avenueXs.begin(), avenueXs.end(), x) != avenueXs.end();
        g.xProfile.push_back(avenue ? AvenueProfile() : StreetProfile());
    }
    for (float z : g.zs) {
        bool avenue = std::find(avenueZs.begin(), avenueZs.end(), z) != avenueZs.end();
        g.zProfile.push_back(avenue ? AvenueProfile() : StreetProfile());
    }
    return g;
}

int Road(CityPlan& plan, RoadSpec spec) {
    int id = plan.graph.AddRoad(spec);
    if (id >= 0) plan.roadIds[spec.name] = id;
    return id;
}

// Lays the four town districts' street grids and records them on the plan.
void LayTownGrids(CityPlan& plan) {
    // Downtown: a dense grid, Central Avenue north-south, the ring and the
    // avenue under the highway east-west; two blocks make the central plaza.
    TownGrid downtown =
        Grid(0, {960, 1070, 1180, 1290, 1400, 1510, 1620, 1740},
             {60, 170, 280, 390, 490, 600, 710, 810, 905, 1000, 1140}, {1290}, {600, 1000});
    downtown.missing.insert({3, 4, true});
    // Industrial: big blocks; the highway comes down onto its z = 1000 avenue.
    TownGrid industrial = Grid(1, {1860, 2120, 2250, 2450, 2640}, {60, 330, 600, 870, 1000, 1150},
                               {2250}, {600, 1000});
    industrial.missingNodes.insert({0, 4});
    industrial.corridors.push_back({1800, 986, 2112, 1014});
    // Harbour: the ring, warehouse streets and the waterfront road.
    TownGrid harbour =
        Grid(2, {1860, 2060, 2250, 2478}, {1260, 1500, 1800, 2100, 2340}, {2250}, {1800});
    // Suburb: long blocks of houses.
    TownGrid suburb = Grid(5, {960, 1110, 1290, 1470, 1620, 1740},
                           {1260, 1420, 1580, 1800, 1960, 2120, 2340}, {1290}, {1800});
    for (TownGrid* g : {&downtown, &industrial, &harbour, &suburb}) plan.grids.push_back(*g);
    LayGrid(plan, downtown, "Downtown");
    LayGrid(plan, industrial, "Industrial");
    LayGrid(plan, harbour, "Harbour");
    LayGrid(plan, suburb, "Suburb");
}

// The roads that join neighbouring town grids, and the ring's canal bridge.
void LayBorderCrossings(CityPlan& plan) {
    const RoadProfile avenue = AvenueProfile(), street = StreetProfile();
    // Across the district borders.
    plan.Straight(plan.Node(1740, 600), plan.Node(1860, 600), avenue, "Ring_DowntownIndustrial");
    plan.Straight(plan.Node(1290, 1140), plan.Node(1290, 1260), avenue, "CentralAvenue_Suburb");
    plan.Straight(plan.Node(1620, 1140), plan.Node(1620, 1260), street, "DowntownSuburb_East");
    plan.Straight(plan.Node(1860, 1800), plan.Node(1740, 1800), avenue, "Ring_HarbourSuburb");
    {
        RoadSpec bridge;
        bridge.name = "Ring_CanalBridge";
        bridge.from = plan.Node(2250, 1150);
        bridge.fromArm = North;
        bridge.to = plan.Node(2250, 1260);
        bridge.toArm = South;
        bridge.profile = avenue;
        bridge.heights = RoadSpec::Heights::Keys;
        bridge.keys = {{24, 0}, {55, 3.2f}, {86, 0}};
        Road(plan, bridge);
    }
}

void LayHillsRoads(CityPlan& plan) {
    const RoadProfile avenue = AvenueProfile();
    // Hills: the ring comes round from the suburb, a loop road through the
    // valleys and the mountain road up to the viewpoint.
    const int a = plan.Node(450, 1320), b = plan.Node(450, 1640), c = plan.Node(270, 1640);
    plan.nodes["HillsA"] = a;
    plan.nodes["HillsB"] = b;
    plan.nodes["HillsC"] = c;
    {
        RoadSpec ring;
        ring.name = "Ring_SuburbHills";
        ring.from = plan.Node(960, 1800);
        ring.fromArm = West;
        ring.to = b;
        ring.toArm = North;
        ring.profile = avenue;
        ring.via = {{450, 1800}};
        ring.cornerRadius = 70;
        ring.heights = RoadSpec::Heights::FollowGround;
        Road(plan, ring);
    }
    plan.Straight(b, a, avenue, "Ring_Hills");
    {
        RoadSpec ring;
        ring.name = "Ring_HillsDesert";
        ring.from = a;
        ring.fromArm = South;
        ring.to = plan.Node(820, 600);
        ring.toArm = West;
        ring.profile = avenue;
        ring.via = {{450, 600}};
        ring.cornerRadius = 70;
        ring.heights = RoadSpec::Heights::FollowGround;
        Road(plan, ring);
    }
    plan.Straight(plan.Node(820, 600), plan.Node(960, 600), avenue, "Ring_DesertDowntown");
    {
        RoadSpec loop;
        loop.name = "Hills_Loop";
        loop.from = a;
        loop.fromArm = West;
        loop.to = c;
        loop.toArm = West;
        loop.profile = CountryProfile();
        loop.via = {{110, 1320}, {110, 1640}};
        loop.cornerRadius = 50;
        loop.heights = RoadSpec::Heights::FollowGround;
        Road(plan, loop);
    }
    plan.Straight(c, b, CountryProfile(), "Hills_LoopNorth");
    {
        RoadSpec mountain;
        mountain.name = "Hills_MountainRoad";
        mountain.from = c;
        mountain.fromArm = North;
        mountain.to = plan.Node(250, 2170, 16);
        mountain.toArm = South;
        plan.nodes["Viewpoint"] = mountain.to;
        mountain.profile = MountainProfile();
        mountain.via = {{270, 1760}, {380, 1825}, {150, 1905},
                        {380, 1985}, {150, 2065}, {250, 2115}};
        mountain.cornerRadius = 17;
        mountain.heights = RoadSpec::Heights::FollowGround;
        mountain.maxGrade = 0.11f;
        Road(plan, mountain);
    }
}

void LayDesertRoads(CityPlan& plan) {
    const RoadProfile street = StreetProfile();
    // Desert: long straights, the stunt arena and the highway's west end.
    const RoadProfile country = CountryProfile();
    const int sw = plan.Node(80, 360), se = plan.Node(820, 360), arenaGate = plan.Node(270, 360);
    plan.nodes["DesertWest"] = sw;
    plan.nodes["DesertEast"] = se;
    plan.nodes["ArenaGate"] = arenaGate;
    {
        RoadSpec loop;
        loop.name = "Desert_South";
        loop.from = sw;
        loop.fromArm = South;
        loop.to = se;
        loop.toArm = South;
        loop.profile = country;
        loop.via = {{80, 120}, {820, 120}};
        loop.cornerRadius = 55;
        Road(plan, loop);
    }
    plan.Straight(sw, arenaGate, country, "Desert_Middle_West");
    plan.Straight(arenaGate, se, country, "Desert_Middle_East");
    plan.Straight(se, plan.Node(820, 600), country, "Desert_East");
    const int arena = plan.Node(270, 455, 14);
    plan.nodes["Arena"] = arena;
    plan.Straight(arenaGate, arena, street, "Desert_ArenaAccess");
}

// The elevated highway from the desert junction over downtown to industrial.
void LayHighway(CityPlan& plan) {
    const int sw = plan.nodes["DesertWest"];
    {
        // s measured from the desert junction: 580 m north, the bend, then east.
        auto s = [](float x) { return 580 + 60 * engine::kPi / 2 + (x - 140); };
        RoadSpec highway;
        highway.name = "Highway";
        highway.from = sw;
        highway.fromArm = North;
        highway.to = plan.Node(2120, 1000);
        highway.toArm = West;
        highway.profile = HighwayProfile();
        highway.via = {{80, 1000}};
        highway.cornerRadius = 60;
        highway.heights = RoadSpec::Heights::Keys;
        highway.keys = {{s(200), 0}, {s(360), 8}, {s(1870), 8}, {s(2075), 0}};
        Road(plan, highway);
    }
}

// Harbour piers: each a road out over the water to a turning circle.
void LayHarbourPiers(CityPlan& plan) {
    const RoadProfile street = StreetProfile();
    plan.nodes["PierSouth"] = plan.Node(2665, 1500, 14);
    plan.nodes["PierNorth"] = plan.Node(2665, 2100, 14);
    plan.Straight(plan.Node(2478, 1500), plan.nodes["PierSouth"], street, "Harbour_PierSouth");
    plan.Straight(plan.Node(2478, 2100), plan.nodes["PierNorth"], street, "Harbour_PierNorth");
}

// The stunt arena's floor: one wide level pad the access road runs into.
void AddArenaFloor(CityPlan& plan) {
    RoadSurface arenaFloor;
    arenaFloor.name = "StuntArena";
    arenaFloor.kind = "arena";
    arenaFloor.points = {{110, 0, 482}, {430, 0, 482}};
    arenaFloor.width = 170;
    arenaFloor.district = 4;
    plan.level.roads.push_back(arenaFloor);
}

// Pillars stand clear of the roads below, or in the middle of a median.
void RemoveBlockedPillars(CityPlan& plan) {
    std::vector<StructureData>& st = plan.level.structures;
    st.erase(
        std::remove_if(
            st.begin(), st.end(),
            [&](const StructureData& s) {
                if (s.kind != "pillar") return false;
                Vec3 foot{s.box.center.x, s.box.center.y - s.box.size.y / 2 + 1, s.box.center.z};
                int r = plan.roads->SurfaceAt(foot, s.box.size.x / 2 + 1.2f, 1.5f);
                if (r < 0) return false;
                const RoadSurface& under = plan.level.roads[std::size_t(r)];
                if (under.kind == "junction" || under.points.size() < 2 || under.median < 1.8f)
                    return true;
                Vec3 a = under.points.front(), b = under.points.back();
                Vec3 d = Vec3{b.x - a.x, 0, b.z - a.z}.normalized();
                Vec3 q = foot - a;
                float across = std::fabs(q.x * d.z - q.z * d.x);
                return across > 0.3f;
            }),
        st.end());
}

}  // namespace

void LayRoads(CityPlan& plan) {
    LayTownGrids(plan);
    LayBorderCrossings(plan);
    LayHillsRoads(plan);
    LayDesertRoads(plan);
    LayHighway(plan);
    LayHarbourPiers(plan);
    plan.graph.Build(
        plan.level, [&](float x, float z) { return plan.RoadGround(x, z); },
        [](float x, float z) { return DistrictAt(x, z); });
    AddArenaFloor(plan);
    plan.roads = std::make_unique<RoadIndex>(plan.level.roads);
    RemoveBlockedPillars(plan);
}

}  // namespace city
