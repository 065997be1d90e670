#include "content/city/CityGeometry.h"

#include <algorithm>
#include <cmath>

#include "content/city/MeshBuilder.h"

namespace city {

using engine::Color;
using engine::Vec3;

namespace {

const Color kAsphalt{0.22f, 0.22f, 0.24f};
const Color kPavement{0.58f, 0.57f, 0.53f};
const Color kGrass{0.32f, 0.5f, 0.26f};
const Color kLineYellow{0.95f, 0.8f, 0.2f};
const Color kLineWhite{0.92f, 0.92f, 0.92f};
const Color kBasin{0.35f, 0.33f, 0.3f};
const Color kWater{0.15f, 0.35f, 0.6f, 0.8f};

struct Rect {
    float x0, z0, x1, z1;
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
    bool Contains(float x, float z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
};

// The axis-aligned footprint of a rectangle turned by a multiple of 90 degrees.
Rect Footprint(Vec3 c, float alongYaw, float across, float yaw) {
    bool turned = std::fmod(std::fabs(yaw) + 45.0f, 180.0f) > 90.0f;
    float sx = turned ? alongYaw : across, sz = turned ? across : alongYaw;
    return {c.x - sx / 2, c.z - sz / 2, c.x + sx / 2, c.z + sz / 2};
}

// outer minus the holes, as a grid of cells cut along every hole edge inside it.
std::vector<Rect> Subtract(const Rect& outer, const std::vector<Rect>& holes) {
    std::vector<const Rect*> inside;
    std::vector<float> xs{outer.x0, outer.x1}, zs{outer.z0, outer.z1};
    for (const Rect& h : holes)
        if (h.Overlaps(outer)) {
            inside.push_back(&h);
            xs.insert(xs.end(),
                      {std::clamp(h.x0, outer.x0, outer.x1), std::clamp(h.x1, outer.x0, outer.x1)});
            zs.insert(zs.end(),
                      {std::clamp(h.z0, outer.z0, outer.z1), std::clamp(h.z1, outer.z0, outer.z1)});
        }
    auto unique = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return b - a < 1e-3f; }),
                v.end());
    };
    unique(xs);
    unique(zs);
    std::vector<Rect> cells;
    for (std::size_t j = 0; j + 1 < zs.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            Rect cell{xs[i], zs[j], xs[i + 1], zs[j + 1]};
            float cx = (cell.x0 + cell.x1) / 2, cz = (cell.z0 + cell.z1) / 2;
            bool covered = std::any_of(inside.begin(), inside.end(),
                                       [&](const Rect* h) { return h->Contains(cx, cz); });
            if (!covered) cells.push_back(cell);
        }
    return cells;
}

Rect WorldBounds(const LevelData& level) {
    Rect r{1e30f, 1e30f, -1e30f, -1e30f};
    auto grow = [&](float x0, float z0, float x1, float z1) {
        r = {std::min(r.x0, x0), std::min(r.z0, z0), std::max(r.x1, x1), std::max(r.z1, z1)};
    };
    for (const DistrictData& d : level.districts) grow(d.minX, d.minZ, d.maxX, d.maxZ);
    for (const RoadSurface& s : level.roads) {
        Rect f = Footprint(s.center, s.length, s.width, s.yaw);
        grow(f.x0 - 30, f.z0 - 30, f.x1 + 30, f.z1 + 30);
    }
    return r;
}

MeshBuilder Roads(const LevelData& level) {
    MeshBuilder b;
    for (const RoadSurface& s : level.roads) {
        Rect f = Footprint(s.center, s.length, s.width, s.yaw);
        b.Flat(f.x0, f.z0, f.x1, f.z1, s.center.y, kAsphalt);
    }
    return b;
}

// Dashed centre lines and solid edge lines on the long road pieces.
MeshBuilder Markings(const LevelData& level) {
    MeshBuilder b;
    auto strip = [&](Vec3 from, Vec3 dir, Vec3 side, float length, float width, Color c) {
        Vec3 a = from - side * (width / 2), d = from + side * (width / 2);
        b.Quad(a, a + dir * length, d + dir * length, d, Vec3::up(), c);
    };
    for (const RoadSurface& s : level.roads) {
        if (s.length <= s.width) continue;  // intersections carry no lines
        float r = s.yaw * engine::kDeg2Rad;
        Vec3 dir{std::sin(r), 0, std::cos(r)}, side{std::cos(r), 0, -std::sin(r)};
        Vec3 start = s.center - dir * (s.length / 2) + Vec3{0, 0.02f, 0};
        for (float t = 1.5f; t + 3 < s.length; t += 6)
            strip(start + dir * t, dir, side, 3, 0.2f, kLineYellow);
        for (float e : {-1.0f, 1.0f})
            strip(start + side * (e * (s.width / 2 - 0.4f)), dir, side, s.length, 0.15f,
                  kLineWhite);
    }
    return b;
}

MeshBuilder Ground(const LevelData& level) {
    std::vector<Rect> roads, objects;
    for (const RoadSurface& s : level.roads)
        roads.push_back(Footprint(s.center, s.length, s.width, s.yaw));
    for (const BuildingData& bd : level.buildings)
        objects.push_back(Footprint(bd.box.center, bd.box.size.z, bd.box.size.x, bd.box.yaw));
    for (const WaterData& w : level.water)
        objects.push_back(
            Footprint(w.volume.center, w.volume.size.z, w.volume.size.x, w.volume.yaw));
    Rect grid{1e30f, 1e30f, -1e30f, -1e30f};
    for (const RoadSurface& s : level.roads)
        if (s.name.rfind("Road_", 0) == 0 || s.name.rfind("Intersection_", 0) == 0) {
            Rect f = Footprint(s.center, s.length, s.width, s.yaw);
            grid = {std::min(grid.x0, f.x0), std::min(grid.z0, f.z0), std::max(grid.x1, f.x1),
                    std::max(grid.z1, f.z1)};
        }
    MeshBuilder b;
    // Cut by the roads first, then each piece by the buildings and water standing on it.
    for (const Rect& piece : Subtract(WorldBounds(level), roads)) {
        bool inTown = grid.Contains((piece.x0 + piece.x1) / 2, (piece.z0 + piece.z1) / 2);
        for (const Rect& cell : Subtract(piece, objects))
            b.Flat(cell.x0, cell.z0, cell.x1, cell.z1, 0, inTown ? kPavement : kGrass);
    }
    return b;
}

MeshBuilder Buildings(const LevelData& level, int district) {
    MeshBuilder b;
    for (const BuildingData& bd : level.buildings)
        if (bd.district == district) b.Box(bd.box.center, bd.box.size, bd.box.yaw, bd.color);
    return b;
}

// The pit under each water surface: a floor and four walls facing inwards.
MeshBuilder Basins(const LevelData& level) {
    MeshBuilder b;
    for (const WaterData& w : level.water) {
        Rect f = Footprint(w.volume.center, w.volume.size.z, w.volume.size.x, w.volume.yaw);
        b.Flat(f.x0, f.z0, f.x1, f.z1, w.floorY, kBasin);
        Vec3 c{(f.x0 + f.x1) / 2, 0, (f.z0 + f.z1) / 2};
        Vec3 corners[4] = {{f.x0, 0, f.z0}, {f.x1, 0, f.z0}, {f.x1, 0, f.z1}, {f.x0, 0, f.z1}};
        for (int k = 0; k < 4; ++k) {
            Vec3 p = corners[k], q = corners[(k + 1) % 4];
            Vec3 inward = c - (p + q) * 0.5f;
            inward.y = 0;
            Vec3 down{0, w.floorY, 0};
            b.Quad(p, q, q + down, p + down, inward.normalized(), kBasin);
        }
    }
    return b;
}

}  // namespace

std::vector<CityMesh> BuildCityMeshes(const LevelData& level) {
    std::vector<CityMesh> out;
    out.push_back({"Roads", Roads(level).Finish(), true, true});
    out.push_back({"RoadMarkings", Markings(level).Finish(), false, false});
    out.push_back({"Ground", Ground(level).Finish(), true, true});
    for (const DistrictData& d : level.districts) {
        MeshBuilder b = Buildings(level, d.id);
        if (!b.empty()) out.push_back({"Buildings" + std::to_string(d.id), b.Finish(), true, true});
    }
    MeshBuilder basins = Basins(level);
    if (!basins.empty()) out.push_back({"WaterBasins", basins.Finish(), true, true});
    return out;
}

engine::MeshDataPtr BuildRampMesh(const RampData& ramp) {
    MeshBuilder b;
    const float hw = ramp.width / 2, hl = ramp.length / 2, h = ramp.height;
    const Color c{0.7f, 0.45f, 0.2f};
    Vec3 fl{-hw, 0, -hl}, fr{hw, 0, -hl}, bl{-hw, h, hl}, br{hw, h, hl};
    Vec3 bl0{-hw, 0, hl}, br0{hw, 0, hl};
    Vec3 slopeUp = Cross(br - fr, fl - fr);  // perpendicular to the slope
    if (slopeUp.y < 0) slopeUp = -slopeUp;
    b.Quad(fl, bl, br, fr, slopeUp, c);
    b.Quad(bl0, bl, br, br0, {0, 0, 1}, Color{c.r * 0.8f, c.g * 0.8f, c.b * 0.8f});
    b.Triangle(fl, bl, bl0, {-1, 0, 0}, c);
    b.Triangle(fr, br, br0, {1, 0, 0}, c);
    return b.Finish();
}

engine::MeshDataPtr BuildBoxMesh(Vec3 size, Color color) {
    MeshBuilder b;
    b.Box({0, 0, 0}, size, 0, color, true);
    return b.Finish();
}

engine::MeshDataPtr BuildWaterSurfaceMesh(const WaterData& water) {
    MeshBuilder b;
    float y = water.surfaceY - water.volume.center.y;
    b.Flat(-water.volume.size.x / 2, -water.volume.size.z / 2, water.volume.size.x / 2,
           water.volume.size.z / 2, y, kWater);
    return b.Finish();
}

}  // namespace city
