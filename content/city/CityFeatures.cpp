// The sea and the canal with their exit points, a ramp in every district with
// its landing, the landmarks, parked cars, spawn points, the six race loops
// and the vehicle test strip in the stunt arena.
#include <algorithm>
#include <cmath>

#include "content/city/CityPlan.h"
#include "content/city/HeightField.h"

namespace city {

using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

Pose Facing(Vec3 p, float yaw) {
    return {p, Quat::Euler(0, yaw, 0)};
}

float RoadHeight(const CityPlan& plan, float x, float z) {
    float y = 0;
    if (plan.roads->SurfaceHeight(x, z, 1e6f, y)) return y;
    return plan.Ground(x, z);
}

WaterData Water(const char* name, float x0, float z0, float x1, float z1) {
    WaterData w;
    w.name = name;
    w.surfaceY = -0.45f;
    w.floorY = -3.2f;
    // The trigger's top lies well under the surface, so a car that lands hard on
    // a pier's deck (sinking into it for a step) never reaches it; one that goes
    // into the water sinks past it within moments.
    const float top = w.surfaceY - 0.35f;
    w.volume = {{(x0 + x1) / 2, (top + w.floorY) / 2, (z0 + z1) / 2},
                {x1 - x0, top - w.floorY, z1 - z0},
                0};
    return w;
}

// A ramp of the given size (RampData's own: a jump that fits a flip) with a
// clear run-up before its foot and the landing beyond its lip.
void AddRamp(CityPlan& plan, const char* name, int district, Vec3 centre, float yaw,
             float runUp = 35, RampData r = {}) {
    r.name = name;
    r.district = district;
    r.pose = Facing(centre, yaw);
    const float width = r.width, length = r.length;
    Vec3 fwd = r.pose.rotation * Vec3::forward();
    const float landing = 55;
    Vec3 lip = centre + fwd * (length / 2);
    r.landing = {lip + fwd * (2 + landing / 2) + Vec3{0, 0.5f, 0}, {width + 8, 1, landing}, yaw};
    plan.level.ramps.push_back(r);
    // Keep the run-up, the ramp and the landing free of furniture and buildings.
    Box all{centre + fwd * ((landing + 2 - runUp) / 2),
            {width + 8, 1, runUp + length + landing + 2},
            yaw};
    plan.keepClear.push_back(FootprintOf(all));
}

RampData Sized(float width, float length, float height) {
    RampData r;
    r.width = width;
    r.length = length;
    r.height = height;
    return r;
}

void AddLandmark(CityPlan& plan, const char* name, const char* kind, int district, Vec3 at,
                 Vec3 footprint, float yaw = 0, float scale = 1) {
    LandmarkData l;
    l.name = name;
    l.kind = kind;
    l.district = district;
    l.pose = Facing(at, yaw);
    l.scale = scale;
    l.footprint = {at + Vec3{0, footprint.y / 2, 0}, footprint, yaw};
    plan.level.landmarks.push_back(l);
    plan.keepClear.push_back(FootprintOf(l.footprint));
}

// The junctions met going round a loop given by its corners, in order.
std::vector<int> LoopNodes(const CityPlan& plan, const std::vector<engine::Vec2>& corners) {
    std::vector<int> out;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        engine::Vec2 a = corners[k], b = corners[(k + 1) % corners.size()];
        engine::Vec2 d = b - a;
        float len = d.length();
        std::vector<std::pair<float, int>> on;
        for (const auto& [key, node] : plan.nodeAt) {
            Vec3 p = plan.graph.NodePosition(node);
            engine::Vec2 q{p.x - a.x, p.z - a.y};
            float along = (q.x * d.x + q.y * d.y) / len;
            float across = std::fabs(q.x * d.y - q.y * d.x) / len;
            if (across < 0.5f && along >= -0.5f && along < len - 0.5f &&
                !plan.graph.IsDeadEnd(node))
                on.push_back({along, node});
        }
        std::sort(on.begin(), on.end());
        for (auto& [s, node] : on) out.push_back(node);
    }
    return out;
}

}  // namespace

void PlaceWater(CityPlan& plan) {
    LevelData& level = plan.level;
    WaterData sea = Water("Sea", 2500, 1175, 3000, 2440);
    for (float z : {1320.0f, 1620.0f, 1950.0f, 2250.0f})
        sea.exitPoints.push_back(Facing({2478 + 1.75f, 0, z}, 0));
    WaterData canal = Water("Canal", 1920, 1175, 2500, 1225);
    for (float x : {2000.0f, 2180.0f, 2380.0f})
        canal.exitPoints.push_back(Facing({x, 0, 1150 + 1.75f}, 270));
    for (float x : {1950.0f, 2150.0f, 2380.0f})
        canal.exitPoints.push_back(Facing({x, 0, 1260 - 1.75f}, 90));
    level.water.push_back(sea);
    level.water.push_back(canal);
    // Piers stand on the sea floor with their decks level with the ground.
    const Color concrete{0.62f, 0.61f, 0.58f};
    auto pier = [&](float z0, float z1) {
        float top = level.groundY, bottom = sea.floorY - 0.2f;
        level.structures.push_back(
            {"pier",
             {{2595, (top + bottom) / 2, (z0 + z1) / 2}, {190, top - bottom, z1 - z0}, 0},
             concrete});
    };
    pier(1478, 1522);
    pier(1620, 1690);  // the stunt pier
    pier(2078, 2122);
}

void PlaceRamps(CityPlan& plan) {
    const float kerb = plan.level.kerbHeight, ground = plan.level.groundY;
    // Each district's ramp stands where about 70 m or more of straight run-up
    // take a car to the 100 km/h that carries it through a flip.
    // Downtown: down the middle of the park south of the ring, turning off it.
    AddRamp(plan, "Ramp_Downtown", 0, {1345, kerb, 504}, 180, 88);
    // Industrial: up the middle of a park from the road south of it.
    AddRamp(plan, "Ramp_Industrial", 1, {2352, kerb, 432}, 0, 88);
    // Harbour: from the waterfront road out along the stunt pier.
    AddRamp(plan, "Ramp_Harbour", 2, {2580, ground, 1655}, 90, 88);
    {
        // Hills: westwards over a levelled meadow, turning off the ring road.
        const Rect meadow{262, 1582, 420, 1608};
        float sum = 0;
        int n = 0;
        for (float x = meadow.x0; x <= meadow.x1; x += 5)
            for (float z = meadow.z0; z <= meadow.z1; z += 5) sum += plan.Ground(x, z), ++n;
        float h = sum / float(n);
        FlattenTerrain(plan, meadow, h, 14);
        AddRamp(plan, "Ramp_Hills", 3, {334, h, 1595}, 270, 75);
    }
    // Desert: beside the highway south, over the flat sand west of it.
    AddRamp(plan, "Ramp_Desert", 4, {55, 0, 514}, 180, 80);
    AddRamp(plan, "Ramp_DesertKicker", 4, {170, 0, 420}, 90, 35, Sized(8, 9, 2.5f));
    // Suburb: up the park from the road south of it.
    AddRamp(plan, "Ramp_Suburb", 5, {1545, kerb, 1506}, 0, 68);
    // The vehicle test strip: a straight run across the arena to its ramp.
    plan.level.vehicleTestStart = Facing({125, 0, 530}, 90);
    AddRamp(plan, "TestRamp", 4, {300, 0, 530}, 90, 35, Sized(8, 14, 2.5f));
}

void PlaceLandmarks(CityPlan& plan) {
    const float kerb = plan.level.kerbHeight, ground = plan.level.groundY;
    // Downtown: the spire tower and the city hall by the ring.
    AddLandmark(plan, "Spire", "spire", 0, {1345, kerb, 657}, {34, 230, 34});
    AddLandmark(plan, "CityHall", "cityhall", 0, {1455, kerb, 657}, {56, 30, 40});
    // Industrial: factory chimneys, a tank farm, the construction crane.
    AddLandmark(plan, "Chimney1", "chimney", 1, {2020, kerb, 780}, {7, 70, 7});
    AddLandmark(plan, "Chimney2", "chimney", 1, {2045, kerb, 790}, {7, 62, 7});
    for (int i = 0; i < 3; ++i)
        AddLandmark(plan, ("Tank" + std::to_string(i)).c_str(), "tank", 1,
                    {2500.0f + float(i) * 45, kerb, 735}, {30, 18, 30});
    AddLandmark(plan, "SiteCrane", "crane", 1, {1990, kerb, 470}, {8, 60, 8});
    // Harbour: container gantries on the piers, the lighthouse at the north pier's end.
    AddLandmark(plan, "GantrySouth", "gantry", 2, {2600, ground, 1516}, {30, 40, 10});
    AddLandmark(plan, "GantryNorth", "gantry", 2, {2590, ground, 2084}, {30, 40, 10});
    AddLandmark(plan, "Lighthouse", "lighthouse", 2, {2684, ground, 2118}, {8, 30, 8});
    // Hills: the observation tower at the viewpoint, a radio mast, the hillside letters.
    {
        Vec3 view = plan.graph.NodePosition(plan.nodes["Viewpoint"]);
        AddLandmark(plan, "ViewpointTower", "tower", 3, {view.x, view.y, view.z + 28},
                    {10, 24, 10});
    }
    AddLandmark(plan, "RadioMast", "mast", 3, {640, plan.Ground(640, 2280), 2280}, {6, 80, 6});
    AddLandmark(plan, "HillsLetters", "letters", 3, {-150, plan.Ground(-150, 1750) + 8, 1750},
                {84, 22, 8}, 90, 1);
    // Desert: mesas, the arena's stands, a water tower.
    AddLandmark(plan, "MesaWest", "mesa", 4, {290, ground, 800}, {70, 45, 60});
    AddLandmark(plan, "MesaSouth", "mesa", 4, {650, ground, 240}, {80, 35, 50}, 20);
    AddLandmark(plan, "ArenaStands", "stands", 4, {270, ground, 578}, {300, 8, 12});
    AddLandmark(plan, "WaterTower", "watertower", 4, {760, ground, 760}, {12, 30, 12});
    // Suburb: the church and a water tower.
    AddLandmark(plan, "Church", "church", 5, {1200, kerb, 1500}, {22, 40, 40});
    AddLandmark(plan, "SuburbWaterTower", "watertower", 5, {1700, kerb, 2230}, {12, 30, 12});

    // The props the district purchases show: the site gate and the arena banner.
    plan.level.unlockProps.push_back({"buildCityUnlock", {{1990, kerb + 2, 350}, {14, 4, 1}, 0}});
    plan.level.unlockProps.push_back({"stadiumUnlock", {{270, ground + 11, 578}, {60, 3, 1}, 0}});
}

void PlaceParkedCars(CityPlan& plan) {
    // A few per town district: each is a whole car the player can take.
    std::vector<int> perDistrict(6, 0);
    for (int r = 0; r < plan.graph.RoadCount(); ++r) {
        const RoadProfile& p = plan.graph.Spec(r).profile;
        if (p.kind != "street" || p.shoulder < 2.4f) continue;
        float len = plan.graph.RoadLength(r);
        for (float s = 16; s < len - 16; s += 22) {
            if (!plan.rng.Chance(plan.settings.parkedCarChance)) continue;
            RoadSample sm = plan.graph.SampleAt(r, s);
            if (sm.bridge) continue;
            const DistrictData& d =
                plan.level.districts[std::size_t(DistrictAt(sm.position.x, sm.position.z))];
            if (!d.town || perDistrict[std::size_t(d.id)] >= plan.settings.parkedCarsPerDistrict)
                continue;
            bool right = plan.rng.Chance(0.5f);
            Vec3 dir = right ? sm.forward : -sm.forward;
            Vec3 at = sm.position + engine::Vec3{dir.z, 0, -dir.x} * (p.Width() / 2 - 1.25f);
            bool clear = true;
            for (const Rect& k : plan.keepClear) clear = clear && !k.Contains(at.x, at.z);
            if (!clear) continue;
            ParkedCarData car;
            car.pose = {at, Quat::LookRotation(dir)};
            car.carID = plan.rng.Range(0, plan.settings.parkedCarIds);
            plan.level.parkedCars.push_back(car);
            ++perDistrict[std::size_t(d.id)];
        }
    }
}

// Cars to take ahead of each spawn point, on the kerbside strip of its road:
// downtown a row of them along the ring ahead, one beside each other start.
void ParkAheadOfSpawns(CityPlan& plan) {
    for (std::size_t i = 0; i < plan.level.spawnPoses.size(); ++i)
        for (float along = i == 0 ? 160.0f : 0.0f; along < (i == 0 ? 700.0f : 1.0f); along += 110) {
            const Pose& spawn = plan.level.spawnPoses[i];
            Vec3 fwd = spawn.rotation * Vec3::forward();
            Vec3 right{fwd.z, 0, -fwd.x};
            Vec3 ahead = spawn.position + fwd * along;
            int r = plan.roads->SurfaceAt(ahead, 0.05f, 2.0f);
            if (r < 0) continue;
            const RoadSurface& road = plan.level.roads[std::size_t(r)];
            if (road.points.size() < 2 || road.kind == "junction") continue;
            // From the spawn's lane out to the kerb: the surface's edge less half a car.
            Vec3 a = road.points.front(), b = road.points.back();
            Vec3 d = Vec3{b.x - a.x, 0, b.z - a.z}.normalized();
            Vec3 q = ahead - a;
            Vec3 onCentre = a + d * (q.x * d.x + q.z * d.z);
            onCentre.y = ahead.y;
            Vec3 at = onCentre + right * (road.width / 2 - 1.1f);
            at.y = RoadHeight(plan, at.x, at.z);
            ParkedCarData car;
            car.pose = {at, spawn.rotation};
            car.carID = plan.rng.Range(0, plan.settings.parkedCarIds);
            plan.level.parkedCars.push_back(car);
        }
}

void PlaceSpawnsAndRaces(CityPlan& plan) {
    LevelData& level = plan.level;
    // Each on the kerbside lane of a long straight in its district.
    auto spawn = [&](float x, float z, float yaw) {
        return Facing({x, RoadHeight(plan, x, z), z}, yaw);
    };
    const float avenueOuter = AvenueProfile().LaneOffset(1);
    const float highwayOuter = HighwayProfile().LaneOffset(1);
    const float streetLane = StreetProfile().LaneOffset(0);
    level.spawnPoses = {
        spawn(985, 600 - avenueOuter, 90),    // downtown: the ring eastbound
        spawn(1960, 1150 - streetLane, 90),   // industrial: along the canal, eastbound
        spawn(2478 + streetLane, 1290, 0),    // harbour: the waterfront road north
        spawn(450 - avenueOuter, 1600, 180),  // hills: the ring south
        spawn(80 - highwayOuter, 880, 180),   // desert: the highway's long straight south
        spawn(1290 + avenueOuter, 1450, 0),   // suburb: Central Avenue north
    };
    ParkAheadOfSpawns(plan);

    struct Loop {
        int district;
        std::vector<int> nodes;
    };
    std::vector<Loop> loops = {
        {0, LoopNodes(plan, {{1070, 280}, {1510, 280}, {1510, 810}, {1070, 810}})},
        {1, LoopNodes(plan, {{1860, 60}, {2450, 60}, {2450, 600}, {1860, 600}})},
        {2, LoopNodes(plan, {{2060, 1260}, {2478, 1260}, {2478, 2100}, {2060, 2100}})},
        {3, {plan.nodes["HillsA"], plan.nodes["HillsC"], plan.nodes["HillsB"]}},
        {4, {plan.nodes["DesertWest"], plan.nodes["DesertEast"], plan.nodes["ArenaGate"]}},
        {5, LoopNodes(plan, {{1110, 1420}, {1620, 1420}, {1620, 2120}, {1110, 2120}})},
    };
    for (const Loop& loop : loops) {
        WaypointChainData chain;
        chain.name = "Race" + std::to_string(loop.district);
        chain.district = loop.district;
        std::vector<bool> turn;
        std::vector<Vec3> points =
            plan.graph.Route(loop.nodes, plan.settings.waypointSpacing, turn);
        for (std::size_t i = 0; i < points.size(); ++i) {
            WaypointData wp;
            wp.position = points[i];
            wp.isTurn = turn[i];
            wp.size = {5, 2, 4};
            chain.waypoints.push_back(wp);
        }
        auto& wps = chain.waypoints;
        for (std::size_t k = 0; k < wps.size(); ++k) {
            Vec3 to = wps[(k + 1) % wps.size()].position - wps[k].position;
            to.y = 0;
            wps[k].rotation = Quat::LookRotation(to.normalized());
        }
        // Angle between the way back to the previous point and the point's right axis.
        for (std::size_t k = 0; k < wps.size(); ++k) {
            const WaypointData& prev = wps[(k + wps.size() - 1) % wps.size()];
            Vec3 back = prev.position - wps[k].position;
            back.y = 0;
            wps[k].NextAngle = engine::Angle(back, wps[k].rotation * Vec3::right());
        }
        level.waypointChains.push_back(std::move(chain));
    }
    const WaypointData& start = level.waypointChains[0].waypoints[1];
    level.SPAWNPOS = {start.position, start.rotation};
}

}  // namespace city
