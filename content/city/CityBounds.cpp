// Walls along the district borders with a gap wherever a road crosses, the
// barriers of the locked districts in those gaps (on the highway's deck too),
// the block on the canal bridge, and the walls of the world's edge.
#include <algorithm>
#include <cmath>

#include "content/city/CityPlan.h"
#include "content/city/CityRim.h"

namespace city {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kFenceHeight = 2.4f, kFenceThick = 0.6f;
constexpr float kBarrierHeight = 1.6f, kBarrierThick = 1.0f;
constexpr float kEdgeHeight = 5.5f;

struct Border {
    bool alongX;  // the line runs along x (at z = at) or along z (at x = at)
    float at, from, to;
};

struct Crossing {
    float centre, half;  // along the border
    float height;        // of the road there
    bool elevated;       // passes over the border wall
};

// Where road surfaces cross a border line.
std::vector<Crossing> Crossings(const CityPlan& plan, const Border& b) {
    std::vector<Crossing> out;
    for (const RoadSurface& s : plan.level.roads) {
        if (s.points.size() < 2) continue;
        for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
            Vec3 p = s.points[i], q = s.points[i + 1];
            float pa = b.alongX ? p.z : p.x, qa = b.alongX ? q.z : q.x;
            if ((pa - b.at) * (qa - b.at) > 0 || pa == qa) continue;
            float t = (b.at - pa) / (qa - pa);
            Vec3 c = Lerp(p, q, t);
            float along = b.alongX ? c.x : c.z;
            if (along < b.from || along > b.to) continue;
            // The strip's width measured along the border line.
            Vec3 d = (q - p);
            float across = b.alongX ? std::fabs(d.z) : std::fabs(d.x);
            float len = std::sqrt(d.x * d.x + d.z * d.z);
            float half = s.width / 2 * len / std::max(across, 0.1f);
            bool elevated = c.y - plan.Ground(c.x, c.z) > 3;
            out.push_back({along, half + 0.8f, c.y, elevated});
        }
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.centre < b.centre; });
    return out;
}

void Wall(CityPlan& plan, const char* kind, const Border& b, float from, float to, float height,
          float thick, Color color, float piece) {
    for (float u = from; u < to - 0.05f;) {
        // Long pieces on the flat, short ones where the ground rises.
        float v = std::min(to, u + piece);
        auto ground = [&](float k) {
            return b.alongX ? plan.Ground(k, b.at) : plan.Ground(b.at, k);
        };
        auto wet = [&](float k) { return plan.Water(b.alongX ? k : b.at, b.alongX ? b.at : k); };
        while (v < to - 0.05f && std::fabs(ground(v + piece) - ground(u)) < 0.2f && v - u < 60 &&
               wet(v + piece / 2) == wet(u + piece / 2))
            v = std::min(to, v + piece);
        float mid = (u + v) / 2;
        float lo = 1e9f, hi = -1e9f;
        for (float k = u; k <= v + 0.01f; k += std::max(1.0f, (v - u) / 4)) {
            float g = b.alongX ? plan.Ground(k, b.at) : plan.Ground(b.at, k);
            lo = std::min(lo, g), hi = std::max(hi, g);
        }
        if (plan.Water(b.alongX ? mid : b.at, b.alongX ? b.at : mid)) {
            u = v;
            continue;
        }
        float bottom = lo - 1, top = hi + height;
        Vec3 c =
            b.alongX ? Vec3{mid, (bottom + top) / 2, b.at} : Vec3{b.at, (bottom + top) / 2, mid};
        Vec3 size = b.alongX ? Vec3{v - u + 0.02f, top - bottom, thick}
                             : Vec3{thick, top - bottom, v - u + 0.02f};
        plan.level.structures.push_back({kind, {c, size, 0}, color});
        u = v;
    }
}

void AddBarrier(CityPlan& plan, int district, const Border& b, const Crossing& c, float side) {
    if (district == 0) return;
    BarrierData* group = nullptr;
    for (BarrierData& g : plan.level.barriers)
        if (g.district == district) group = &g;
    if (!group) {
        plan.level.barriers.push_back({district, {}});
        group = &plan.level.barriers.back();
    }
    // Just inside the district, overlapping the wall's ends.
    float at = b.at + side * (kFenceThick / 2 + kBarrierThick / 2 + 0.05f);
    float width = 2 * c.half + 2;
    Vec3 centre = b.alongX ? Vec3{c.centre, c.height + kBarrierHeight / 2, at}
                           : Vec3{at, c.height + kBarrierHeight / 2, c.centre};
    Vec3 size = b.alongX ? Vec3{width, kBarrierHeight, kBarrierThick}
                         : Vec3{kBarrierThick, kBarrierHeight, width};
    group->boxes.push_back({centre, size, 0});
}

}  // namespace

void BuildBounds(CityPlan& plan) {
    LevelData& level = plan.level;
    const float edgeW = rim::kWest, edgeS = rim::kSouth, edgeN = rim::kNorth,
                edgeE = rim::kLandEast, seaE = rim::kSeaEast, seaS = rim::kSeaSouth;
    const Border borders[] = {
        {false, 900, edgeS, 1200},  {false, 900, 1200, edgeN}, {false, 1800, edgeS, 1200},
        {false, 1800, 1200, edgeN}, {true, 1200, edgeW, 900},  {true, 1200, 900, 1800},
        {true, 1200, 1800, edgeE},
    };
    const Color wallColor{0.66f, 0.62f, 0.56f};
    for (const Border& b : borders) {
        std::vector<Crossing> crossings = Crossings(plan, b);
        float at = b.from;
        for (const Crossing& c : crossings) {
            // Districts either side of the line: below/left (-1) and above/right (+1).
            auto districtOn = [&](float side) {
                float off = side * 5;
                return b.alongX ? DistrictAt(c.centre, b.at + off)
                                : DistrictAt(b.at + off, c.centre);
            };
            AddBarrier(plan, districtOn(-1), b, c, -1);
            AddBarrier(plan, districtOn(1), b, c, 1);
            if (c.elevated) continue;
            Wall(plan, "districtwall", b, at, c.centre - c.half, kFenceHeight, kFenceThick,
                 wallColor, 10);
            at = c.centre + c.half;
        }
        Wall(plan, "districtwall", b, at, b.to, kFenceHeight, kFenceThick, wallColor, 10);
    }
    // The canal bridge stays blocked until both its districts are bought.
    {
        float y = 0;
        plan.roads->SurfaceHeight(2250, 1192, 1e6f, y);
        level.unlockProps.push_back(
            {"redCity_BuildCityBridge",
             {{2250, y + 1.2f, 1192}, {AvenueProfile().Width() + 1, 2.4f, 1.2f}, 0}});
    }

    // The world's edge: walls the player sees coming, on the hills' slopes,
    // along the desert and the industrial area, and out in the sea.
    const Color edgeColor{0.55f, 0.5f, 0.45f};
    const Border edges[] = {
        {false, edgeW, edgeS, edgeN}, {true, edgeS, edgeW, edgeE}, {false, edgeE, edgeS, seaS},
        {true, seaS, edgeE, seaE},    {false, seaE, seaS, edgeN},  {true, edgeN, edgeW, seaE},
    };
    for (const Border& b : edges) {
        std::size_t first = level.structures.size();
        for (float u = b.from - 1; u < b.to + 1 - 0.05f; u += 20) {
            float v = std::min(b.to + 1, u + 20), mid = (u + v) / 2;
            float lo = 1e9f, hi = -1e9f;
            for (float k = u; k <= v + 0.01f; k += 5) {
                float g = b.alongX ? plan.Ground(k, b.at) : plan.Ground(b.at, k);
                lo = std::min(lo, g), hi = std::max(hi, g);
            }
            if (plan.Water(b.alongX ? mid : b.at, b.alongX ? b.at : mid, 1))
                lo = std::min(lo, -3.4f);
            float bottom = lo - 1, top = hi + kEdgeHeight;
            Vec3 c = b.alongX ? Vec3{mid, (bottom + top) / 2, b.at}
                              : Vec3{b.at, (bottom + top) / 2, mid};
            Vec3 size = b.alongX ? Vec3{v - u + 0.02f, top - bottom, 1.5f}
                                 : Vec3{1.5f, top - bottom, v - u + 0.02f};
            level.structures.push_back({"edgewall", {c, size, 0}, edgeColor});
        }
        for (std::size_t i = first; i < level.structures.size(); ++i)
            level.edge.walls.push_back(level.structures[i].box);
    }
    level.edge.minX = edgeW;
    level.edge.minZ = edgeS;
    level.edge.maxX = seaE;
    level.edge.maxZ = edgeN;
    level.edge.killHeight = -30;
}

}  // namespace city
