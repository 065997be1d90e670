// The flat ground of each district, the town blocks raised by a kerb with
// their sidewalks, and the basins under the water.
#include <algorithm>
#include <cmath>

#include "content/city/CityMeshParts.h"

namespace city {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kSidewalk = 3.5f;
constexpr float kWallReach = 45;  // flat ground runs this far past the districts, under the walls

// A rectangle on the ground plane. Empty is also true for one turned inside out, which Minus
// relies on to drop strips that don't exist.
struct R {
    float x0, z0, x1, z1;
    bool Empty() const { return x1 - x0 < 0.01f || z1 - z0 < 0.01f; }
};

// Cuts h out of each rectangle, leaving up to four strips that don't overlap. A 10 x 10 square at
// the origin with a hole from 4 to 6 both ways gives two 4 x 10 strips at the sides and two 2 x 4
// strips between them: 96 of the 100 square metres.
std::vector<R> Minus(const std::vector<R>& in, const R& h) {
    std::vector<R> out;
    for (const R& r : in) {
        // Rectangles that only share an edge with the hole stay whole.
        if (h.x0 >= r.x1 || h.x1 <= r.x0 || h.z0 >= r.z1 || h.z1 <= r.z0) {
            out.push_back(r);
            continue;
        }
        R parts[4] = {{r.x0, r.z0, h.x0, r.z1},
                      {h.x1, r.z0, r.x1, r.z1},
                      {std::max(r.x0, h.x0), r.z0, std::min(r.x1, h.x1), h.z0},
                      {std::max(r.x0, h.x0), h.z1, std::min(r.x1, h.x1), r.z1}};
        for (const R& p : parts)
            if (!p.Empty()) out.push_back(p);
    }
    return out;
}

Color DistrictGround(const std::string& character) {
    if (character == "desert") return palette::kSand;
    if (character == "suburb") return palette::kGrass;
    if (character == "hills") return palette::kGrass;
    if (character == "industrial") return palette::kGravel;
    if (character == "harbour") return palette::kConcrete;
    return palette::kPavement;
}

// The use is checked before the character, so a plaza keeps its own colour in a suburb, while a
// block of buildings there gets lawn and elsewhere pavement.
Color BlockInner(const std::string& use, const std::string& character) {
    if (use == "park" || use == "green")
        return character == "industrial" ? palette::kGravel : palette::kLawn;
    if (use == "plaza") return {0.74f, 0.7f, 0.62f};
    if (use == "yard" || use == "site" || use == "lot") return palette::kGravel;
    if (use == "quay") return palette::kConcrete;
    if (character == "suburb") return palette::kLawn;
    return palette::kPavement;
}

// Takes the volume as lined up with the axes; its yaw is not read.
R WaterRect(const WaterData& w) {
    return {w.volume.center.x - w.volume.size.x / 2, w.volume.center.z - w.volume.size.z / 2,
            w.volume.center.x + w.volume.size.x / 2, w.volume.center.z + w.volume.size.z / 2};
}

}  // namespace

// What covers the ground in a town district anyway: its blocks and straight roads.
std::vector<R> TownCover(const LevelData& level, int district) {
    std::vector<R> cover;
    for (const BlockData& b : level.blocks)
        if (b.district == district) cover.push_back({b.minX, b.minZ, b.maxX, b.maxZ});
    for (const RoadSurface& s : level.roads) {
        // Bends, round pads and bridges are left out, so the plate is still drawn beneath them.
        // The same goes for slanted strips, which match neither test below.
        if (s.bridge || s.points.size() != 2) continue;
        Vec3 a = s.points[0], b = s.points[1];
        float h = s.width / 2;
        if (std::fabs(a.x - b.x) < 0.01f)
            cover.push_back({a.x - h, std::min(a.z, b.z), a.x + h, std::max(a.z, b.z)});
        else if (std::fabs(a.z - b.z) < 0.01f)
            cover.push_back({std::min(a.x, b.x), a.z - h, std::max(a.x, b.x), a.z + h});
    }
    return cover;
}

namespace {

// The flat plate of one district, chunk by chunk, past the city's edge under
// the walls and around the terrain's field and the water.
void DistrictPlate(const LevelData& level, const DistrictData& d, ChunkedMeshes& out) {
    const HeightFieldData& f = level.terrain;
    // There is one cell fewer than there are grid points along each side, hence the - 1.
    const R field{f.originX, f.originZ, f.originX + f.cellSize * float(f.columns - 1),
                  f.originZ + f.cellSize * float(f.rows - 1)};
    // In town the blocks and roads hide the plate: no need to draw it twice.
    const std::vector<R> cover = d.town ? TownCover(level, d.id) : std::vector<R>{};
    R area{d.minX, d.minZ, d.maxX, d.maxZ};
    // Only districts on the city's outer edge are stretched: a side at 0 moves to -45, one at 2700
    // to 2745.
    if (d.minX <= 0) area.x0 = -kWallReach;
    if (d.minZ <= 0) area.z0 = -kWallReach;
    if (d.maxX >= 2700) area.x1 = 2700 + kWallReach;
    if (d.maxZ >= 2400) area.z1 = 2400 + kWallReach;
    // Rounding down with floor also holds for the negative start at -45, so the loop begins on a
    // chunk border at or before the area.
    for (float cz = std::floor(area.z0 / kChunkSize) * kChunkSize; cz < area.z1; cz += kChunkSize)
        for (float cx = std::floor(area.x0 / kChunkSize) * kChunkSize; cx < area.x1;
             cx += kChunkSize) {
            R piece{std::max(area.x0, cx), std::max(area.z0, cz),
                    std::min(area.x1, cx + kChunkSize), std::min(area.z1, cz + kChunkSize)};
            if (piece.Empty()) continue;
            std::vector<R> parts{piece};
            // An empty terrain has no area to cut out, and its field rectangle would be inside
            // out.
            if (f.columns > 1) parts = Minus(parts, field);
            for (const WaterData& w : level.water) parts = Minus(parts, WaterRect(w));
            for (const R& c : cover)
                if (c.x0 < piece.x1 && c.x1 > piece.x0 && c.z0 < piece.z1 && c.z1 > piece.z0)
                    parts = Minus(parts, c);
            Color c = DistrictGround(d.character);
            for (const R& p : parts) {
                // No part crosses a chunk border, so its middle names the chunk clearly; a corner
                // could lie right on the border.
                float mx = (p.x0 + p.x1) / 2, mz = (p.z0 + p.z1) / 2;
                out.Both("Ground", mx, mz).Flat(p.x0, p.z0, p.x1, p.z1, level.groundY, c);
            }
        }
}

// A town block: a kerb all round, a sidewalk band along the sides facing a road.
void TownBlock(const LevelData& level, const BlockData& b, ChunkedMeshes& out) {
    // The district number is used as an index, so the districts must be stored in order of their
    // ids.
    const std::string& ch = level.districts[std::size_t(b.district)].character;
    const float y0 = level.groundY, y1 = level.kerbHeight;
    // A block is not split: the whole of it goes where its middle lies, even if it reaches over a
    // chunk border.
    const float mx = (b.minX + b.maxX) / 2, mz = (b.minZ + b.maxZ) / 2;
    MeshBuilder& near = out.Near("Ground", mx, mz);
    MeshBuilder& far = out.Far("Ground", mx, mz);
    const Color kerb = palette::kKerb;
    Vec3 c00{b.minX, 0, b.minZ}, c10{b.maxX, 0, b.minZ}, c11{b.maxX, 0, b.maxZ},
        c01{b.minX, 0, b.maxZ};
    // Drawn on all four sides whatever the kerb flags say, since the block's top is raised
    // everywhere and would otherwise show a gap.
    auto side = [&](Vec3 a, Vec3 c, Vec3 n) {
        Vec3 lo{0, y0, 0}, hi{0, y1, 0};
        near.Quad(a + lo, c + lo, c + hi, a + hi, n, kerb);
    };
    side(c00, c10, {0, 0, -1});
    side(c10, c11, {1, 0, 0});
    side(c11, c01, {0, 0, 1});
    side(c01, c00, {-1, 0, 0});
    // Only sides facing a road give up 3.5 m: a block from 0 to 40 with kerbs west and east has
    // its inner part from 3.5 to 36.5.
    R inner{b.minX + (b.kerbWest ? kSidewalk : 0), b.minZ + (b.kerbSouth ? kSidewalk : 0),
            b.maxX - (b.kerbEast ? kSidewalk : 0), b.maxZ - (b.kerbNorth ? kSidewalk : 0)};
    Color in = BlockInner(b.use, ch);
    // With kerbs on both sides, a block about 7 m wide or less has no inner part left and becomes
    // sidewalk throughout.
    if (inner.Empty()) {
        near.Flat(b.minX, b.minZ, b.maxX, b.maxZ, y1, palette::kSidewalk);
    } else {
        near.Flat(inner.x0, inner.z0, inner.x1, inner.z1, y1, in);
        for (const R& s : Minus({{b.minX, b.minZ, b.maxX, b.maxZ}}, inner))
            near.Flat(s.x0, s.z0, s.x1, s.z1, y1, palette::kSidewalk);
    }
    // From afar the block is a single plate in its inner colour, without kerb faces or sidewalk.
    far.Flat(b.minX, b.minZ, b.maxX, b.maxZ, y1, in);
}

// The floor under a water, chunk by chunk.
void BasinFloor(const WaterData& w, ChunkedMeshes& out) {
    R r = WaterRect(w);
    for (float cz = std::floor(r.z0 / kChunkSize) * kChunkSize; cz < r.z1; cz += kChunkSize)
        for (float cx = std::floor(r.x0 / kChunkSize) * kChunkSize; cx < r.x1; cx += kChunkSize) {
            R p{std::max(r.x0, cx), std::max(r.z0, cz), std::min(r.x1, cx + kChunkSize),
                std::min(r.z1, cz + kChunkSize)};
            if (p.Empty()) continue;
            out.Both("Ground", (p.x0 + p.x1) / 2, (p.z0 + p.z1) / 2)
                .Flat(p.x0, p.z0, p.x1, p.z1, w.floorY, palette::kBasin);
        }
}

// Walls down to a water's floor where it meets the land (not where it meets
// another water), in 20 m panels facing the water.
void BasinWalls(const LevelData& level, const WaterData& w, ChunkedMeshes& out) {
    R r = WaterRect(w);
    Vec3 corners[4] = {{r.x0, 0, r.z0}, {r.x1, 0, r.z0}, {r.x1, 0, r.z1}, {r.x0, 0, r.z1}};
    for (int k = 0; k < 4; ++k) {
        Vec3 a = corners[k], c = corners[(k + 1) % 4];
        // Points from the middle of the side to the centre of the water; it serves as the panel's
        // normal and, reversed, as the step onto the land.
        Vec3 inward = Vec3{(r.x0 + r.x1) / 2, 0, (r.z0 + r.z1) / 2} - (a + c) * 0.5f;
        inward.y = 0;
        inward = inward.normalized();
        float len = Distance(a, c);
        // The last panel is cut to fit: a 50 m side gives panels of 20, 20 and 10 m.
        for (float s = 0; s < len; s += 20) {
            Vec3 p = Lerp(a, c, s / len), q = Lerp(a, c, std::min(1.0f, (s + 20) / len));
            // One point per panel decides for the whole of it, so a panel partly along another
            // water is either drawn in full or left out.
            Vec3 mid = (p + q) * 0.5f - inward * 1.0f;  // just over the edge
            bool wet = false;
            for (const WaterData& o : level.water)
                if (&o != &w) {
                    R orr = WaterRect(o);
                    wet = wet ||
                          (mid.x > orr.x0 && mid.x < orr.x1 && mid.z > orr.z0 && mid.z < orr.z1);
                }
            if (wet) continue;
            Vec3 top{0, level.groundY, 0}, bottom{0, w.floorY, 0};
            out.Both("Ground", mid.x, mid.z)
                .Quad(p + top, q + top, q + bottom, p + bottom, inward, palette::kBasin);
        }
    }
}

}  // namespace

void AddGround(const LevelData& level, ChunkedMeshes& out) {
    for (const DistrictData& d : level.districts) DistrictPlate(level, d, out);
    for (const BlockData& b : level.blocks) TownBlock(level, b, out);
    // The district plates leave holes where the waters are; the floors and walls fill them.
    for (const WaterData& w : level.water) {
        BasinFloor(w, out);
        BasinWalls(level, w, out);
    }
}

}  // namespace city
