// The hills' height field: a summit with its viewpoint, rolling ground and the
// mountains beyond the world edge, faded out toward the flat districts; then
// cut and filled under the roads that cross it.
#include <algorithm>
#include <cmath>

#include "content/city/CityPlan.h"
#include "content/city/CityRim.h"
#include "content/city/HeightField.h"

namespace city {

namespace {

// The bounds are whole multiples of kCell, so the grid comes out even: 1260 / 5 + 1 = 253 columns
// and 1560 / 5 + 1 = 313 rows.
constexpr float kFieldX0 = -320, kFieldX1 = 940, kFieldZ0 = 1160, kFieldZ1 = 2720;
constexpr float kCell = 5;
constexpr float kBand = 16;          // m beside a road over which the ground blends back
constexpr float kUnderRoad = 0.35f;  // m the ground lies below a road that crosses it

// Also works with e0 above e1, which turns the ramp round: SmoothStep(905, 760, x) is 0 at x = 905
// and 1 at 760. Equal edges would divide by zero.
float SmoothStep(float e0, float e1, float x) {
    float t = engine::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

}  // namespace

// Resets the whole grid, so it has to run before CarveTerrain and FlattenTerrain, which edit the
// heights in place.
void ShapeTerrain(CityPlan& plan) {
    HeightFieldData& f = plan.level.terrain;
    f.originX = kFieldX0;
    f.originZ = kFieldZ0;
    f.cellSize = kCell;
    f.columns = int((kFieldX1 - kFieldX0) / kCell) + 1;
    f.rows = int((kFieldZ1 - kFieldZ0) / kCell) + 1;
    f.heights.assign(std::size_t(f.columns) * std::size_t(f.rows), 0);
    struct Bump {
        float x, z, height, radius;
    };
    std::vector<Bump> bumps;
    // The number and order of these draws decide what later users of plan.rng get, so changing
    // them changes more than the hills for a given seed.
    for (int i = 0; i < 12; ++i)
        bumps.push_back({plan.rng.Range(40.0f, 820.0f), plan.rng.Range(1320.0f, 2360.0f),
                         plan.rng.Range(3.0f, 11.0f), plan.rng.Range(60.0f, 140.0f)});
    const float phase = plan.rng.Range(0.0f, 6.28f);
    for (int j = 0; j < f.rows; ++j)
        for (int i = 0; i < f.columns; ++i) {
            float x = f.originX + float(i) * kCell, z = f.originZ + float(j) * kCell;
            float dx = x - 250, dz = z - 2180;
            // A Gaussian: 78 m at the summit, about 47 m at a distance of 170 m.
            float h = 78 * std::exp(-(dx * dx + dz * dz) / (2 * 170 * 170));
            for (const Bump& b : bumps) {
                float ex = x - b.x, ez = z - b.z;
                h += b.height * std::exp(-(ex * ex + ez * ez) / (2 * b.radius * b.radius));
            }
            h += 1.6f * std::sin(x / 37 + phase) * std::sin(z / 53) +
                 0.8f * std::sin(x / 13 + z / 17);
            float toSuburb = SmoothStep(905, 760, x), toDesert = SmoothStep(1195, 1320, z);
            // The rim is added after the fades, so they flatten the hills and ripples but not the
            // mountains.
            h = h * toSuburb * toDesert + rim::Height(x, z);
            // The ripples can take h below zero; the clamp keeps the ground from dipping under the
            // flat districts' level.
            FieldAt(f, i, j) = plan.level.groundY + std::max(0.0f, h);
        }
}

// Finds the strongest claim on each grid point first and blends once at the end, so overlapping
// roads and joined segments don't move the ground twice.
void CarveTerrain(CityPlan& plan) {
    HeightFieldData& f = plan.level.terrain;
    std::vector<float> weight(f.heights.size(), 0), target(f.heights.size(), 0);
    auto consider = [&](engine::Vec3 a, engine::Vec3 b, float half) {
        float x0 = std::min(a.x, b.x) - half - kBand, x1 = std::max(a.x, b.x) + half + kBand;
        float z0 = std::min(a.z, b.z) - half - kBand, z1 = std::max(a.z, b.z) + half + kBand;
        int i0 = std::max(0, int(std::floor((x0 - f.originX) / kCell)));
        int i1 = std::min(f.columns - 1, int(std::ceil((x1 - f.originX) / kCell)));
        int j0 = std::max(0, int(std::floor((z0 - f.originZ) / kCell)));
        int j1 = std::min(f.rows - 1, int(std::ceil((z1 - f.originZ) / kCell)));
        float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                float x = f.originX + float(i) * kCell, z = f.originZ + float(j) * kCell;
                // The nearest point on the segment, as a fraction of its length. A round pad
                // passes the same point twice, and the length check then avoids a division by
                // zero.
                float t = len2 > 1e-6f
                              ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f)
                              : 0;
                float px = a.x + dx * t - x, pz = a.z + dz * t - z;
                // Negative on the road itself. The weight below is 1 up to 5 m out, 0.5 at 10.5 m
                // and 0 from 16 m.
                float outside = std::sqrt(px * px + pz * pz) - half;
                // Cells reach a cell's width past the edge: they must be down too.
                float w = outside <= kCell ? 1.0f : SmoothStep(kBand, kCell, outside);
                std::size_t k = std::size_t(j) * std::size_t(f.columns) + std::size_t(i);
                // Strictly greater, so between equal weights the segment considered first keeps
                // the point; the order of the roads matters where they overlap.
                if (w > weight[k]) {
                    weight[k] = w;
                    target[k] = engine::Lerp(a.y, b.y, t) - kUnderRoad;
                }
            }
    };
    for (const RoadSurface& r : plan.level.roads) {
        if (r.bridge) continue;
        const float half = r.points.size() == 1 ? r.width / 2 : r.width / 2;
        bool near = false;
        for (const engine::Vec3& p : r.points) near = near || InsideField(f, p.x, p.z);
        if (!near) continue;
        if (r.points.size() == 1) consider(r.points[0], r.points[0], half);
        for (std::size_t i = 0; i + 1 < r.points.size(); ++i)
            consider(r.points[i], r.points[i + 1], half);
    }
    for (std::size_t k = 0; k < f.heights.size(); ++k)
        if (weight[k] > 0) f.heights[k] = engine::Lerp(f.heights[k], target[k], weight[k]);
}

// The height is absolute, not measured from groundY. With blend 20 the weight is 1 up to 5 m
// outside the area, 0.5 at 15 m and 0 at 25 m; with blend 0 the ramp is never evaluated.
void FlattenTerrain(CityPlan& plan, const Rect& area, float height, float blend) {
    HeightFieldData& f = plan.level.terrain;
    for (int j = 0; j < f.rows; ++j)
        for (int i = 0; i < f.columns; ++i) {
            float x = f.originX + float(i) * kCell, z = f.originZ + float(j) * kCell;
            float ox = std::max({area.x0 - x, x - area.x1, 0.0f});
            float oz = std::max({area.z0 - z, z - area.z1, 0.0f});
            float out = std::sqrt(ox * ox + oz * oz);
            if (out > blend + kCell) continue;
            float w = out <= kCell ? 1.0f : SmoothStep(blend + kCell, kCell, out);
            FieldAt(f, i, j) = engine::Lerp(FieldAt(f, i, j), height, w);
        }
}

}  // namespace city
