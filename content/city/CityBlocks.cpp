// Town blocks between the streets, and the buildings on them: towers and
// offices downtown (taller toward its centre), warehouses and factories in
// the industrial area, brick warehouses by the harbour, houses with gardens
// in the suburb, a motel and a filling station along the desert highway.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "content/city/CityPlan.h"

namespace city {

using engine::Color;
using engine::Vec3;

namespace {

// Land left over while a grid cell is being cut up. Each flag tells whether that side was cut by a
// road and so gets a kerb; a cell starts with all four false.
struct Piece {
    Rect r;
    bool kerb[4];  // west, east, south, north
};

// a minus hole, as up to four rectangles; sides cut along the hole get `kerb`.
std::vector<Piece> Subtract(const Piece& a, const Rect& h, bool kerb) {
    // A piece the hole does not reach comes back whole, so a caller can put all its pieces through
    // the same cut.
    if (!a.r.Overlaps(h)) return {a};
    std::vector<Piece> out;
    // The west and east remainders take the full depth and the middle column is split into south
    // and north, so the results do not overlap. Cutting x 40..60, z 40..60 out of a 100 x 100
    // piece gives x 0..40 and x 60..100 at full depth, then x 40..60 with z 0..40 and z 60..100. A
    // hole that covers the piece leaves an empty list.
    const Rect& r = a.r;
    if (h.x0 > r.x0)
        out.push_back({{r.x0, r.z0, h.x0, r.z1}, {a.kerb[0], kerb, a.kerb[2], a.kerb[3]}});
    if (h.x1 < r.x1)
        out.push_back({{h.x1, r.z0, r.x1, r.z1}, {kerb, a.kerb[1], a.kerb[2], a.kerb[3]}});
    // Clamped to the piece, because the hole may reach past it on either side.
    float mx0 = std::max(r.x0, h.x0), mx1 = std::min(r.x1, h.x1);
    // The middle pieces keep the outer sides they share with the original.
    bool west = h.x0 <= r.x0 && a.kerb[0], east = h.x1 >= r.x1 && a.kerb[1];
    if (h.z0 > r.z0) out.push_back({{mx0, r.z0, mx1, h.z0}, {west, east, a.kerb[2], kerb}});
    if (h.z1 < r.z1) out.push_back({{mx0, h.z1, mx1, r.z1}, {west, east, kerb, a.kerb[3]}});
    return out;
}

// The plan rectangle of a straight surface on one axis, or of a pad.
bool AxisRect(const RoadSurface& s, Rect& out) {
    // A single point is a pad: a square centred on it, with the surface's width as its side.
    if (s.points.size() == 1) {
        float h = s.width / 2;
        out = {s.points[0].x - h, s.points[0].z - h, s.points[0].x + h, s.points[0].z + h};
        return true;
    }
    const Vec3 a = s.points.front(), b = s.points.back();
    // A point more than 1 cm away from the first in both x and z means a bend or a diagonal, which
    // has no plan rectangle.
    for (const Vec3& p : s.points)
        if (std::fabs(p.x - a.x) > 0.01f && std::fabs(p.z - a.z) > 0.01f) return false;
    // Half the width is added on the two long sides only; the ends stay at the first and last
    // points.
    const float h = s.width / 2;
    if (std::fabs(a.x - b.x) < 0.01f)
        out = {a.x - h, std::min(a.z, b.z), a.x + h, std::max(a.z, b.z)};
    else
        out = {std::min(a.x, b.x), a.z - h, std::max(a.x, b.x), a.z + h};
    return true;
}

// One random factor scales all three channels, so brightness varies while the hue holds, except
// where a channel is capped at 1. A spread of 0.12 gives factors from 0.88 to 1.12.
Color Shade(CityRandom& rng, Color base, float spread) {
    float k = rng.Range(1 - spread, 1 + spread);
    return {std::min(1.0f, base.r * k), std::min(1.0f, base.g * k), std::min(1.0f, base.b * k), 1};
}

// `centre` is the middle of the footprint at ground level, while the box is placed by its own
// middle, hence the added half height: a base at 0.2 and a height of 10 put the box at 5.2.
void AddBuilding(CityPlan& plan, int district, Vec3 centre, Vec3 size, float yaw, Color color,
                 const char* style) {
    BuildingData b;
    b.box = {{centre.x, centre.y + size.y / 2, centre.z}, size, yaw};
    b.color = color;
    b.district = district;
    b.style = style;
    plan.level.buildings.push_back(b);
}

// Any overlap with a keep-clear rectangle turns the whole footprint down. Buildings already placed
// are not compared, so callers keep them apart through their lots.
bool Blocked(const CityPlan& plan, const Rect& r) {
    for (const Rect& k : plan.keepClear)
        if (k.Overlaps(r)) return true;
    return false;
}

// Lots along a block's inner rectangle: an n x m grid of lots.
void Towers(CityPlan& plan, const BlockData& b) {
    const Rect inner = Rect{b.minX, b.minZ, b.maxX, b.maxZ}.Inset(6);
    if (inner.Width() < 12 || inner.Depth() < 12) return;
    const float cx = 1345, cz = 600;  // downtown's heart
    // A side longer than 70 m is split into two lots: an inner rectangle of 100 x 60 gives two
    // lots of 50 x 60.
    int nx = inner.Width() > 70 ? 2 : 1, nz = inner.Depth() > 70 ? 2 : 1;
    float lw = inner.Width() / float(nx), ld = inner.Depth() / float(nz);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            if (plan.rng.Chance(0.08f)) continue;
            float w = plan.rng.Range(lw * 0.55f, lw * 0.9f),
                  d = plan.rng.Range(ld * 0.55f, ld * 0.9f);
            // The shift is at most half the free space, which keeps the tower inside its lot. A 30
            // m wide tower on a 50 m lot can move 10 m either way and then just touches the lot's
            // edge.
            float x =
                inner.x0 + lw * (float(i) + 0.5f) + plan.rng.Range(-1.0f, 1.0f) * (lw - w) / 2;
            float z =
                inner.z0 + ld * (float(j) + 0.5f) + plan.rng.Range(-1.0f, 1.0f) * (ld - d) / 2;
            Rect foot{x - w / 2, z - d / 2, x + w / 2, z + d / 2};
            if (Blocked(plan, foot)) continue;
            float dist = std::sqrt((x - cx) * (x - cx) + (z - cz) * (z - cz));
            // A bell curve over the distance from the centre: 160 m at the heart, about 107 m at
            // 260 m away (25 + 135 x 0.607), levelling out toward 25 m. The height is then drawn
            // between 60% and 115% of this.
            float tall = 25 + 135 * std::exp(-dist * dist / (2 * 260.0f * 260.0f));
            float h = plan.rng.Range(tall * 0.6f, tall * 1.15f);
            bool glass = plan.rng.Chance(0.55f);
            Color c = glass ? Shade(plan.rng, {0.45f, 0.55f, 0.66f}, 0.12f)
                            : Shade(plan.rng, {0.78f, 0.72f, 0.62f}, 0.1f);
            AddBuilding(plan, b.district, {x, plan.level.kerbHeight, z}, {w, h, d}, 0, c,
                        glass ? "tower" : "office");
        }
}

// Walks along each row and gives every shed a random stretch of it. The work is done in u (along
// the row) and v (across it), which are turned into x and z at the end, so one loop serves both
// orientations.
void Warehouses(CityPlan& plan, const BlockData& b, bool brick) {
    const Rect inner = Rect{b.minX, b.minZ, b.maxX, b.maxZ}.Inset(8);
    if (inner.Width() < 20 || inner.Depth() < 20) return;
    // Rows of long sheds across the block's longer side, yard space between.
    bool alongX = inner.Width() >= inner.Depth();
    float span = alongX ? inner.Width() : inner.Depth();
    float across = alongX ? inner.Depth() : inner.Width();
    // One row for each full 55 m, and at least one: 120 m across gives two rows of 60 m, with
    // sheds 27 to 45 m deep.
    int rows = std::max(1, int(across / 55));
    float rowDepth = across / float(rows);
    for (int k = 0; k < rows; ++k) {
        float at = 0;
        // Ends when 20 m or less remain, so no stretch is shorter than that. On 100 m with a first
        // draw of 70, the second stretch is cut to the remaining 30 and ends the row.
        while (at < span - 20) {
            float len = std::min(span - at, plan.rng.Range(35.0f, 80.0f));
            float dep = plan.rng.Range(rowDepth * 0.45f, rowDepth * 0.75f);
            float h = brick ? plan.rng.Range(10.0f, 20.0f) : plan.rng.Range(8.0f, 16.0f);
            float u = at + len / 2, v = rowDepth * (float(k) + 0.5f);
            Vec3 c = alongX ? Vec3{inner.x0 + u, plan.level.kerbHeight, inner.z0 + v}
                            : Vec3{inner.x0 + v, plan.level.kerbHeight, inner.z0 + u};
            // The shed is 6 m shorter than its stretch and centred in it, which leaves 3 m free at
            // each end.
            Vec3 size = alongX ? Vec3{len - 6, h, dep} : Vec3{dep, h, len - 6};
            Rect foot{c.x - size.x / 2, c.z - size.z / 2, c.x + size.x / 2, c.z + size.z / 2};
            // A spot that is blocked or skipped by chance still uses up its length below, so it
            // stays open yard instead of pulling the next shed forward.
            if (!Blocked(plan, foot) && !plan.rng.Chance(0.12f)) {
                Color col = brick ? Shade(plan.rng, {0.62f, 0.3f, 0.22f}, 0.12f)
                                  : Shade(plan.rng, {0.6f, 0.63f, 0.62f}, 0.1f);
                const char* style =
                    brick ? "brick" : (plan.rng.Chance(0.35f) ? "factory" : "warehouse");
                AddBuilding(plan, b.district, c, size, 0, col, style);
            }
            at += len;
        }
    }
}

// Lines the kerbed sides of a block with houses. A side without a kerb, such as one cut by water
// or lying on the district border, gets no row.
void Houses(CityPlan& plan, const BlockData& b) {
    const Rect r{b.minX, b.minZ, b.maxX, b.maxZ};
    const float setback = 9, lot = 20, deep = 11;
    auto row = [&](bool alongX, float fixed, float from, float to, float facing) {
        // Whole lots only: a row from 20 to 75 has centres at 30 and 50, and the last 15 m stay
        // empty. Houses are at most 13 m wide on 20 m lots, so neighbours are at least 7 m apart.
        for (float u = from + lot / 2; u + lot / 2 <= to; u += lot) {
            if (plan.rng.Chance(0.1f)) continue;
            float w = plan.rng.Range(9.0f, 13.0f), h = plan.rng.Range(4.5f, 7.5f);
            Vec3 c = alongX ? Vec3{u, plan.level.kerbHeight, fixed}
                            : Vec3{fixed, plan.level.kerbHeight, u};
            Vec3 size = alongX ? Vec3{w, h, deep} : Vec3{deep, h, w};
            Rect foot{c.x - size.x / 2, c.z - size.z / 2, c.x + size.x / 2, c.z + size.z / 2};
            if (Blocked(plan, foot)) continue;
            static const Color walls[] = {{0.93f, 0.9f, 0.82f},
                                          {0.85f, 0.78f, 0.65f},
                                          {0.75f, 0.82f, 0.86f},
                                          {0.9f, 0.8f, 0.72f},
                                          {0.82f, 0.86f, 0.75f}};
            AddBuilding(plan, b.district, c, size, facing, walls[plan.rng.Range(0, 5)], "house");
        }
    };
    // Each row takes 9 m of setback and 11 m of house, so 40 m is the least at which rows on
    // opposite sides do not overlap.
    if (r.Width() < 40 || r.Depth() < 40) return;
    const float inX0 = r.x0 + setback + deep / 2, inX1 = r.x1 - setback - deep / 2;
    const float inZ0 = r.z0 + setback + deep / 2, inZ1 = r.z1 - setback - deep / 2;
    if (b.kerbSouth) row(true, inZ0, r.x0 + setback + deep, r.x1 - setback - deep, 180);
    if (b.kerbNorth) row(true, inZ1, r.x0 + setback + deep, r.x1 - setback - deep, 0);
    // The west and east rows begin 40 m from the corners, one lot further in than the south and
    // north rows, so houses of two rows do not collide there.
    if (b.kerbWest) row(false, inX0, r.z0 + setback + deep + lot, r.z1 - setback - deep - lot, 270);
    if (b.kerbEast) row(false, inX1, r.z0 + setback + deep + lot, r.z1 - setback - deep - lot, 90);
}

// The pieces of one straight road make one strip, so blocks are cut cleanly along it.
void MergeRuns(std::vector<Rect>& rects, bool columns) {
    // Sorting by the two sides across the road first, then along it, puts the pieces of one road
    // next to each other, so comparing with the last strip is enough.
    std::sort(rects.begin(), rects.end(), [&](const Rect& a, const Rect& b) {
        auto ka = columns ? std::tuple{a.x0, a.x1, a.z0} : std::tuple{a.z0, a.z1, a.x0};
        auto kb = columns ? std::tuple{b.x0, b.x1, b.z0} : std::tuple{b.z0, b.z1, b.x0};
        return ka < kb;
    });
    std::vector<Rect> out;
    for (const Rect& r : rects) {
        if (!out.empty()) {
            Rect& last = out.back();
            // The sides across the road must match exactly, while a gap of up to 1 cm along it is
            // bridged. Two columns with equal x sides and z 0..100 and 100..180 become one strip,
            // 0..180; a wider piece starts its own.
            bool same = columns ? (last.x0 == r.x0 && last.x1 == r.x1 && r.z0 <= last.z1 + 0.01f)
                                : (last.z0 == r.z0 && last.z1 == r.z1 && r.x0 <= last.x1 + 0.01f);
            if (same) {
                // Both ends can be raised whatever the direction, as the pair across the road is
                // already equal. Taking the maximum keeps the strip's length when the next piece
                // lies within it.
                last.z1 = std::max(last.z1, r.z1);
                last.x1 = std::max(last.x1, r.x1);
                continue;
            }
        }
        out.push_back(r);
    }
    rects.swap(out);
}

// Every road piece lying along an axis, merged into strips along each road.
std::vector<Rect> RoadStrips(const CityPlan& plan) {
    std::vector<Rect> roadRects;
    for (const RoadSurface& s : plan.level.roads) {
        Rect r;
        // Bridges cut no land, so a block runs on beneath them. Bent and diagonal roads are left
        // out as well, because AxisRect refuses them.
        if (!s.bridge && AxisRect(s, r)) roadRects.push_back(r);
    }
    std::vector<Rect> columns, rows;
    for (const Rect& r : roadRects) (r.Depth() > r.Width() ? columns : rows).push_back(r);
    MergeRuns(columns, true);
    MergeRuns(rows, false);
    roadRects = columns;
    roadRects.insert(roadRects.end(), rows.begin(), rows.end());
    return roadRects;
}

// What a block is for, from its size, where it lies and its district's character.
std::string BlockUse(const Piece& p, const DistrictData& d) {
    bool margin = p.r.x0 <= d.minX + 0.1f || p.r.x1 >= d.maxX - 0.1f || p.r.z0 <= d.minZ + 0.1f ||
                  p.r.z1 >= d.maxZ - 0.1f;
    bool narrow = p.r.Width() < 28 || p.r.Depth() < 28;
    const std::string& ch = d.character;
    // The order of the tests matters: narrow beats margin, and margin beats the district's
    // character. A 20 m wide strip on the border is therefore a "lot", not "green".
    if (narrow) return ch == "harbour" && p.r.x1 > 2480 ? "quay" : "lot";
    if (margin) return "green";
    if (ch == "industrial") return "yard";
    return "buildings";
}

}  // namespace

// Takes the cells between neighbouring grid lines, cuts roads, corridors and water out of them,
// and stores what remains as blocks. Roads, grids, districts and water must be in the plan before
// this runs, and RaiseBuildings needs the blocks it leaves behind.
void LayBlocks(CityPlan& plan) {
    const std::vector<Rect> roadRects = RoadStrips(plan);
    for (const TownGrid& g : plan.grids) {
        const DistrictData& d = plan.level.districts[std::size_t(g.district)];
        // The district's borders close the outer cells, so two x lines make three columns. Cells
        // are built from neighbouring entries, which needs the grid lines in ascending order
        // within the district.
        std::vector<float> xb{d.minX}, zb{d.minZ};
        xb.insert(xb.end(), g.xs.begin(), g.xs.end());
        zb.insert(zb.end(), g.zs.begin(), g.zs.end());
        xb.push_back(d.maxX);
        zb.push_back(d.maxZ);
        for (std::size_t j = 0; j + 1 < zb.size(); ++j)
            for (std::size_t i = 0; i + 1 < xb.size(); ++i) {
                std::vector<Piece> pieces{
                    {{xb[i], zb[j], xb[i + 1], zb[j + 1]}, {false, false, false, false}}};
                // Each cut works on what the earlier ones left, and slivers of half a metre or
                // less are dropped.
                auto cut = [&](const Rect& hole, bool kerb) {
                    std::vector<Piece> next;
                    for (const Piece& p : pieces)
                        for (const Piece& q : Subtract(p, hole, kerb))
                            if (q.r.Width() > 0.5f && q.r.Depth() > 0.5f) next.push_back(q);
                    pieces.swap(next);
                };
                // Roads go first and mark the sides they cut as kerbed. Where a later corridor or
                // water cut moves a side, the new side has no kerb.
                for (const Rect& r : roadRects) cut(r, true);
                for (const Rect& r : g.corridors) cut(r, false);
                for (const WaterData& w : plan.level.water) cut(FootprintOf(w.volume), false);
                for (const Piece& p : pieces) {
                    BlockData b;
                    b.minX = p.r.x0, b.minZ = p.r.z0, b.maxX = p.r.x1, b.maxZ = p.r.z1;
                    b.district = g.district;
                    b.kerbWest = p.kerb[0], b.kerbEast = p.kerb[1];
                    b.kerbSouth = p.kerb[2], b.kerbNorth = p.kerb[3];
                    b.use = BlockUse(p, d);
                    // Whichever piece holds one of these fixed points takes its use from the
                    // point, overriding what its size and district gave it.
                    if (p.r.Contains(1345, 495)) b.use = "plaza";  // downtown's central plaza
                    if (p.r.Contains(1545, 1500)) b.use = "park";  // the suburb park
                    if (p.r.Contains(2350, 465)) b.use = "yard";   // the industrial stunt yard
                    if (p.r.Contains(1990, 465)) b.use = "site";   // the construction site
                    plan.level.blocks.push_back(b);
                }
            }
    }
}

void RaiseBuildings(CityPlan& plan) {
    for (const BlockData& b : plan.level.blocks) {
        const std::string& ch = plan.level.districts[std::size_t(b.district)].character;
        // Uses not matched here, such as "green", "lot", "quay", "plaza", "park" and "site", stay
        // without buildings. The stunt yard is told from other yards by the same point LayBlocks
        // tests, so the two must move together.
        if (b.use == "buildings" && ch == "downtown")
            Towers(plan, b);
        else if (b.use == "yard" && !Rect{b.minX, b.minZ, b.maxX, b.maxZ}.Contains(2350, 465))
            Warehouses(plan, b, false);
        else if (b.use == "buildings" && ch == "harbour")
            Warehouses(plan, b, true);
        else if (b.use == "buildings" && ch == "suburb")
            Houses(plan, b);
    }
    // Along the desert highway: a motel and a filling station.
    const float y = plan.level.groundY;
    // These two stand at fixed places outside the block scheme: they rest on groundY rather than
    // at kerb height and do not go through Blocked. The 4 is an index into the level's districts.
    AddBuilding(plan, 4, {600, y, 955}, {60, 7, 16}, 0, {0.85f, 0.62f, 0.45f}, "shop");
    AddBuilding(plan, 4, {190, y, 1055}, {26, 6, 14}, 0, {0.92f, 0.9f, 0.86f}, "shop");
}

}  // namespace city
