// Street furniture: street lights and trees along the sidewalks, signs before
// the junctions, bollards on the quay, forests on the hills, cacti in the
// desert, trees in the suburb's gardens and parks.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "content/city/CityPlan.h"

namespace city {

using engine::Quat;
using engine::Vec3;

namespace {

// What furniture must keep away from, hashed by 20 m cells.
class Clearance {
public:
    explicit Clearance(const CityPlan& plan) : plan_(plan) {
        for (const BuildingData& b : plan.level.buildings) Add(b.box);
        for (const StructureData& s : plan.level.structures) Add(s.box);
        for (const LandmarkData& l : plan.level.landmarks) Add(l.footprint);
    }
    void Add(const Box& b) {
        boxes_.push_back(b);
        Rect r = FootprintOf(b);
        for (int cz = Cell(r.z0); cz <= Cell(r.z1); ++cz)
            for (int cx = Cell(r.x0); cx <= Cell(r.x1); ++cx)
                grid_[Key(cx, cz)].push_back(int(boxes_.size()) - 1);
    }
    // Free for something of the given radius: off the roads, out of buildings, water and kept
    // areas.
    bool Free(Vec3 p, float radius) const {
        if (plan_.roads->OnRoad({p.x, p.y, p.z}, radius + 0.3f, 4.0f)) return false;
        if (plan_.Water(p.x, p.z, radius + 1)) return false;
        for (const Rect& k : plan_.keepClear)
            if (k.Inset(-radius).Contains(p.x, p.z)) return false;
        auto it = grid_.find(Key(Cell(p.x), Cell(p.z)));
        if (it != grid_.end())
            for (int i : it->second)
                if (BoxCovers(boxes_[std::size_t(i)], p.x, p.z, radius + 0.3f)) return false;
        return true;
    }

private:
    static int Cell(float v) { return int(std::floor(v / 20)); }
    static long long Key(int x, int z) { return (long long)(x)*1000003LL + z; }
    const CityPlan& plan_;
    std::vector<Box> boxes_;
    std::unordered_map<long long, std::vector<int>> grid_;
};

const BlockData* BlockAt(const CityPlan& plan, float x, float z) {
    for (const BlockData& b : plan.level.blocks)
        if (x >= b.minX && x <= b.maxX && z >= b.minZ && z <= b.maxZ) return &b;
    return nullptr;
}

struct Placer {
    CityPlan& plan;
    Clearance clear;
    // Standing height: on a block's top, else the ground.
    float FootY(float x, float z) const {
        return BlockAt(plan, x, z) ? plan.level.kerbHeight : plan.Ground(x, z);
    }
    bool Put(const char* kind, float x, float z, float yaw, float radius, bool needBlock = false) {
        if (needBlock && !BlockAt(plan, x, z)) return false;
        Vec3 p{x, FootY(x, z), z};
        if (!clear.Free(p, radius)) return false;
        PropData prop;
        prop.kind = kind;
        prop.pose = {p, Quat::Euler(0, yaw, 0)};
        prop.district = DistrictAt(x, z);
        plan.level.props.push_back(prop);
        clear.Add({p, {radius * 2, 4, radius * 2}, 0});
        return true;
    }
};

float YawOf(Vec3 d) {
    return std::atan2(d.x, d.z) * engine::kRad2Deg;
}

// Along a road: street lights, street trees and the quay's palms.
void AlongTheRoad(Placer& place, int r) {
    CityPlan& plan = place.plan;
    const RoadGraph& g = plan.graph;
    const RoadSpec& spec = g.Spec(r);
    const float half = spec.profile.Width() / 2;
    const float len = g.RoadLength(r);
    const bool highway = spec.profile.kind == "highway";
    int lightIndex = 0;
    for (float s = 12; s < len - 12; s += 3) {
        RoadSample sm = g.SampleAt(r, s);
        if (sm.bridge) continue;
        const DistrictData& d =
            plan.level.districts[std::size_t(DistrictAt(sm.position.x, sm.position.z))];
        const bool town = d.town;
        const float lightStep = town ? 45 : 60;
        if (std::fmod(s, lightStep) < 3 && (town || !highway || true)) {
            float side = (town && (lightIndex++ % 2)) ? -1.0f : 1.0f;
            for (float e : town ? std::vector<float>{side} : std::vector<float>{-1, 1}) {
                Vec3 at = sm.position + sm.right * (e * (half + (town ? 1.0f : 1.6f)));
                float ground = place.FootY(at.x, at.z);
                if (!town && std::fabs(ground - sm.position.y) > 1.2f) continue;
                place.Put("streetlight", at.x, at.z, YawOf(sm.right * -e), 0.35f, town);
            }
        }
        // Street trees: every street in the suburb, the avenues downtown, palms on the quay.
        bool trees = (d.character == "suburb") ||
                     (d.character == "downtown" && spec.profile.kind == "avenue");
        if (trees && std::fmod(s + 7, 15) < 3)
            for (float e : {-1.0f, 1.0f}) {
                Vec3 at = sm.position + sm.right * (e * (half + 2.8f));
                place.Put("tree", at.x, at.z, plan.rng.Range(0.0f, 360.0f), 1.0f, true);
            }
        if (d.character == "harbour" && sm.position.x > 2470 && std::fmod(s, 30) < 3) {
            Vec3 at = sm.position + sm.right * (half + 4.5f);
            place.Put("palm", at.x, at.z, plan.rng.Range(0.0f, 360.0f), 0.8f, true);
        }
    }
}

// A sign on the right before each end of every other road, facing the traffic coming up.
void SignsBeforeTheEnds(Placer& place, int r) {
    const CityPlan& plan = place.plan;
    const RoadGraph& g = plan.graph;
    const float half = g.Spec(r).profile.Width() / 2;
    const float len = g.RoadLength(r);
    for (int end = 0; end < 2; ++end) {
        if (len < 60 || (r % 2) != 0) continue;
        float s = end == 0 ? len - 20 : 20;
        RoadSample sm = g.SampleAt(r, s);
        if (sm.bridge) continue;
        Vec3 heading = end == 0 ? sm.forward : -sm.forward;
        Vec3 right{heading.z, 0, -heading.x};
        bool town =
            plan.level.districts[std::size_t(DistrictAt(sm.position.x, sm.position.z))].town;
        Vec3 at = sm.position + right * (half + (town ? 0.8f : 1.4f));
        place.Put("sign", at.x, at.z, YawOf(-heading), 0.3f, town);
    }
}

// Trees in the suburb's gardens and park, the downtown plaza's edges, benches
// in the plazas and parks.
void InTheBlock(Placer& place, const BlockData& b) {
    CityPlan& plan = place.plan;
    const std::string& ch = plan.level.districts[std::size_t(b.district)].character;
    Rect inner = Rect{b.minX, b.minZ, b.maxX, b.maxZ}.Inset(7);
    if (inner.Width() < 4 || inner.Depth() < 4) return;
    int count = 0;
    if (ch == "suburb") count = b.use == "park" ? 30 : 5;
    if (b.use == "green") count = int(inner.Width() * inner.Depth() / 900);
    if (b.use == "plaza") count = 10;
    for (int i = 0; i < count; ++i) {
        float x = plan.rng.Range(inner.x0, inner.x1), z = plan.rng.Range(inner.z0, inner.z1);
        place.Put(plan.rng.Chance(0.3f) ? "pine" : "tree", x, z, plan.rng.Range(0.0f, 360.0f), 1.2f,
                  true);
    }
    if (b.use == "plaza" || b.use == "park")
        for (int i = 0; i < 6; ++i) {
            float x = plan.rng.Range(inner.x0, inner.x1), z = plan.rng.Range(inner.z0, inner.z1);
            place.Put("bench", x, z, 90.0f * float(plan.rng.Range(0, 4)), 1.0f, true);
        }
}

// Forests on the hills (not on steep rock), cacti and rocks in the desert.
void OutOfTown(Placer& place) {
    CityPlan& plan = place.plan;
    for (int i = 0; i < 2600; ++i) {
        float x = plan.rng.Range(-30.0f, 890.0f), z = plan.rng.Range(1215.0f, 2430.0f);
        float h = plan.Ground(x, z);
        float slope = std::fabs(plan.Ground(x + 3, z) - plan.Ground(x - 3, z)) / 6 +
                      std::fabs(plan.Ground(x, z + 3) - plan.Ground(x, z - 3)) / 6;
        if (slope > 0.7f || (h > 55 && plan.rng.Chance(0.6f))) continue;
        if (!plan.roads->OnRoad({x, h, z}, 7, 30))
            place.Put(h > 25 ? "pine" : (plan.rng.Chance(0.5f) ? "pine" : "tree"), x, z,
                      plan.rng.Range(0.0f, 360.0f), 1.2f);
    }
    for (int i = 0; i < 420; ++i) {
        float x = plan.rng.Range(-30.0f, 890.0f), z = plan.rng.Range(-30.0f, 1190.0f);
        if (!plan.roads->OnRoad({x, 0, z}, 5, 30))
            place.Put("cactus", x, z, plan.rng.Range(0.0f, 360.0f), 0.8f);
    }
    for (int i = 0; i < 40; ++i) {
        float x = plan.rng.Range(160.0f, 880.0f);
        place.Put("palm", x, 1030, 0, 0.8f);
        place.Put("palm", x, 970, 0, 0.8f);
    }
}

}  // namespace

// Traffic lights stand at the junctions with the lane traffic, which switches them.
void PlaceFurniture(CityPlan& plan) {
    Placer place{plan, Clearance(plan)};
    for (int r = 0; r < plan.graph.RoadCount(); ++r) {
        AlongTheRoad(place, r);
        SignsBeforeTheEnds(place, r);
    }
    // Bollards along the quay's edge by the piers, far enough apart to drive between.
    for (float z = 1500; z < 2400; z += 30) place.Put("bollard", 2498, z, 0, 0.25f, true);
    for (const BlockData& b : plan.level.blocks) InTheBlock(place, b);
    OutOfTown(place);
}

}  // namespace city
