// The hills' height field as smooth chunks (every grid point near, every
// other one far), and the rim of rising ground beyond the world's walls.
#include <algorithm>
#include <cmath>

#include "content/city/CityMeshParts.h"
#include "content/city/CityRim.h"
#include "content/city/HeightField.h"

namespace city {

using engine::Color;
using engine::Vec3;

namespace {

// Clamps t, so callers may pass raw ramps that run below 0 or above 1. The result is always
// opaque.
Color Mix(Color a, Color b, float t) {
    t = engine::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Expects the height above the level's ground, not the world height. The low colour turns into the
// mid one between 8 and 48 m, so 28 m is an even mix.
Color TerrainColor(float height, Vec3 normal, bool dry) {
    const Color low = dry ? palette::kSand : palette::kGrass;
    const Color mid = dry ? palette::kRedRock : Color{0.26f, 0.42f, 0.22f};
    Color c = Mix(low, mid, (height - 8) / 40);
    // Rock starts to show when normal.y falls below 0.9 and is complete at 0.65. Height does the
    // same from 60 to 90 m, and the stronger of the two counts, so gentle summits turn to rock as
    // well.
    float steep = engine::Clamp01((0.9f - normal.y) * 4);
    return Mix(c, palette::kRock, std::max(steep, (height - 60) / 30));
}

// One chunk of a grid of heights, sampled every `step` grid points.
template <class HeightFn, class ColorFn>
void GridChunk(MeshBuilder& b, float x0, float z0, float cell, int i0, int i1, int j0, int j1,
               int step, HeightFn&& height, ColorFn&& color, bool skirts) {
    // The last index is added whatever the step, so a chunk reaches its full extent even if the
    // step does not divide it. From 0 to 10 by 3 gives 0, 3, 6, 9, 10, with a narrower last cell.
    std::vector<int> is, js;
    for (int i = i0; i < i1; i += step) is.push_back(i);
    is.push_back(i1);
    for (int j = j0; j < j1; j += step) js.push_back(j);
    js.push_back(j1);
    std::vector<std::uint32_t> ids(is.size() * js.size());
    auto pos = [&](int i, int j) {
        float x = x0 + float(i) * cell, z = z0 + float(j) * cell;
        return Vec3{x, height(x, z), z};
    };
    for (std::size_t b2 = 0; b2 < js.size(); ++b2)
        for (std::size_t a = 0; a < is.size(); ++a) {
            Vec3 p = pos(is[a], js[b2]);
            // The normal comes from heights one grid cell to either side, whatever the step, and
            // not from the triangles. Chunks therefore agree along a shared edge, and coarse and
            // fine meshes are shaded alike at the points they share.
            float d = cell;
            Vec3 n = Vec3{height(p.x - d, p.z) - height(p.x + d, p.z), 2 * d,
                          height(p.x, p.z - d) - height(p.x, p.z + d)}
                         .normalized();
            ids[b2 * is.size() + a] = b.SharedVertex(p, n, color(p, n));
        }
    for (std::size_t b2 = 0; b2 + 1 < js.size(); ++b2)
        for (std::size_t a = 0; a + 1 < is.size(); ++a) {
            std::uint32_t v00 = ids[b2 * is.size() + a], v10 = ids[b2 * is.size() + a + 1];
            std::uint32_t v01 = ids[(b2 + 1) * is.size() + a],
                          v11 = ids[(b2 + 1) * is.size() + a + 1];
            // Split as the height lookups do: (i, j) to (i + 1, j + 1).
            b.SharedTriangle(v00, v10, v11);
            b.SharedTriangle(v00, v11, v01);
        }
    if (!skirts) return;
    // Hide the cracks where a coarser neighbour meets a finer one.
    auto skirt = [&](Vec3 p, Vec3 q, Vec3 out) {
        // The skirt hangs 4 m straight down from the chunk's border, so it covers height
        // differences up to that size.
        Color c = palette::kRock;
        b.Quad(p, q, q - Vec3{0, 4, 0}, p - Vec3{0, 4, 0}, out, c);
    };
    for (std::size_t a = 0; a + 1 < is.size(); ++a) {
        skirt(pos(is[a], js.front()), pos(is[a + 1], js.front()), {0, 0, -1});
        skirt(pos(is[a], js.back()), pos(is[a + 1], js.back()), {0, 0, 1});
    }
    for (std::size_t b2 = 0; b2 + 1 < js.size(); ++b2) {
        skirt(pos(is.front(), js[b2]), pos(is.front(), js[b2 + 1]), {-1, 0, 0});
        skirt(pos(is.back(), js[b2]), pos(is.back(), js[b2 + 1]), {1, 0, 0});
    }
}

}  // namespace

void AddTerrain(const LevelData& level, ChunkedMeshes& out) {
    const HeightFieldData& f = level.terrain;
    // A field needs two points each way to have a cell. Without one, only the rim below is built.
    if (f.columns > 1 && f.rows > 1) {
        auto height = [&](float x, float z) { return TerrainHeight(f, x, z, level.groundY); };
        auto color = [&](Vec3 p, Vec3 n) { return TerrainColor(p.y - level.groundY, n, false); };
        // Grid cells per chunk, rounded down. The cell size has to divide kChunkSize evenly, or a
        // chunk's last index falls short of the next one's first.
        const int per = int(kChunkSize / f.cellSize);
        const float x1 = f.originX + f.cellSize * float(f.columns - 1);
        const float z1 = f.originZ + f.cellSize * float(f.rows - 1);
        for (float cz = std::floor(f.originZ / kChunkSize) * kChunkSize; cz < z1; cz += kChunkSize)
            for (float cx = std::floor(f.originX / kChunkSize) * kChunkSize; cx < x1;
                 cx += kChunkSize) {
                // Takes the first grid point at or after the chunk's corner, held inside the
                // field. The end index is itself a vertex, so neighbouring chunks both contain
                // their common border.
                int i0 = std::max(0, int(std::ceil((cx - f.originX) / f.cellSize)));
                int j0 = std::max(0, int(std::ceil((cz - f.originZ) / f.cellSize)));
                int i1 = std::min(f.columns - 1, i0 + per), j1 = std::min(f.rows - 1, j0 + per);
                // A chunk that begins on the field's last row or column has no cell left to draw.
                if (i1 <= i0 || j1 <= j0) continue;
                float mx = f.originX + f.cellSize * float(i0 + i1) / 2;
                float mz = f.originZ + f.cellSize * float(j0 + j1) / 2;
                GridChunk(out.Near("Terrain", mx, mz), f.originX, f.originZ, f.cellSize, i0, i1, j0,
                          j1, 1, height, color, false);
                // The far mesh takes every third grid point plus the last of each row and column.
                // It has skirts because its straight edges can leave the true heights that a finer
                // neighbour follows.
                GridChunk(out.Far("Terrain", mx, mz), f.originX, f.originZ, f.cellSize, i0, i1, j0,
                          j1, 3, height, color, true);
            }
    }

    // The rim: coarse ground rising beyond the walls, out to where the fog hides it.
    const float cell = 40, reach = 480;
    const float rx0 = rim::kWest - reach, rz0 = rim::kSouth - reach;
    const float rx1 = rim::kSeaEast + reach, rz1 = rim::kNorth + reach;
    const float fx0 = f.originX, fz0 = f.originZ;
    // The max keeps a field without columns from getting an end before its start.
    const float fx1 = f.originX + f.cellSize * float(std::max(0, f.columns - 1));
    const float fz1 = f.originZ + f.cellSize * float(std::max(0, f.rows - 1));
    auto inField = [&](float x, float z) {
        return f.columns > 1 && x >= fx0 && x <= fx1 && z >= fz0 && z <= fz1;
    };
    // Rim corners that fall inside the field or on its edge take the terrain's height, so the rim
    // joins the hills instead of cutting through them at its own height.
    auto height = [&](float x, float z) {
        if (inField(x, z)) return TerrainHeight(f, x, z, level.groundY);
        return level.groundY + rim::Height(x, z);
    };
    for (float cz = std::floor(rz0 / kChunkSize) * kChunkSize; cz < rz1; cz += kChunkSize)
        for (float cx = std::floor(rx0 / kChunkSize) * kChunkSize; cx < rx1; cx += kChunkSize) {
            MeshBuilder& b = out.Both("Rim", cx + kChunkSize / 2, cz + kChunkSize / 2);
            // The small margin keeps a rounding error in z from starting one more row on the
            // chunk's far edge, which the next chunk draws.
            for (float z = cz; z < cz + kChunkSize - 0.01f; z += cell)
                for (float x = cx; x < cx + kChunkSize - 0.01f; x += cell) {
                    float mx = x + cell / 2, mz = z + cell / 2;
                    // Decided by the cell's centre, so a cell is kept or dropped whole. One that
                    // is kept can still reach up to half a cell, 20 m, into the field.
                    if (rim::DistanceOutside(mx, mz) <= 2 || inField(mx, mz)) continue;
                    bool dry = mz < 1200 && mx < 2760;
                    Vec3 p[4] = {{x, height(x, z), z},
                                 {x + cell, height(x + cell, z), z},
                                 {x + cell, height(x + cell, z + cell), z + cell},
                                 {x, height(x, z + cell), z + cell}};
                    // The cross product of the diagonals gives one average normal for four corners
                    // that need not lie in a plane. It is turned upward because TerrainColor would
                    // take a negative y for the steepest slope and paint plain rock.
                    Vec3 n = Cross(p[2] - p[0], p[1] - p[3]).normalized();
                    if (n.y < 0) n = -n;
                    Color c = TerrainColor((p[0].y + p[2].y) / 2 - level.groundY, n, dry);
                    // The slope affects only the colour here, as both triangles are given a normal
                    // straight up. Their common edge runs from p[0] to p[2], the corners whose
                    // mean height chose the colour.
                    b.Triangle(p[0], p[1], p[2], Vec3::up(), c);
                    b.Triangle(p[0], p[2], p[3], Vec3::up(), c);
                }
        }
}

}  // namespace city
