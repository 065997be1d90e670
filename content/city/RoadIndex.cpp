/*
 * Turns road surfaces into simple parts in plan (segments, discs and round joints) and answers
 * point queries by testing just the parts listed in the one grid cell under the point. The
 * constructor fills the part list first, then the grid, which holds indices into that list.
 * Queries look through the plain parts first and the joints only if those gave nothing.
 */
#include "content/city/RoadIndex.h"

#include <algorithm>
#include <cmath>

namespace city {

using engine::Vec3;

RoadIndex::RoadIndex(const std::vector<RoadSurface>& roads, float cellSize) : cell_(cellSize) {
    for (std::size_t r = 0; r < roads.size(); ++r) {
        const RoadSurface& s = roads[r];
        const float half = s.width / 2;
        if (s.points.size() == 1) {
            // Both ends equal makes Covers take its disc branch. The joint flag stays false, so a
            // disc is found in the first pass together with the strips.
            parts_.push_back({s.points[0], s.points[0], half, int(r)});
            continue;
        }
        for (std::size_t i = 0; i + 1 < s.points.size(); ++i)
            parts_.push_back({s.points[i], s.points[i + 1], half, int(r)});
        // Round the inner joints of a bending strip, as its mitred mesh covers them.
        for (std::size_t i = 1; i + 1 < s.points.size(); ++i)
            parts_.push_back({s.points[i], s.points[i], half, int(r), true});
    }
    // Each box is a metre wider than its part, because a query reads a single cell: a slack above
    // 1 could miss a part just across a cell border. With 32 m cells, a part at x = 28 with half
    // width 5 reaches 34 and is listed in columns 0 and 1.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        float x0 = std::min(p.a.x, p.b.x) - p.half - 1, x1 = std::max(p.a.x, p.b.x) + p.half + 1;
        float z0 = std::min(p.a.z, p.b.z) - p.half - 1, z1 = std::max(p.a.z, p.b.z) + p.half + 1;
        for (int cz = int(std::floor(z0 / cell_)); cz <= int(std::floor(z1 / cell_)); ++cz)
            for (int cx = int(std::floor(x0 / cell_)); cx <= int(std::floor(x1 / cell_)); ++cx)
                grid_[Key(cx, cz)].push_back(int(i));
    }
}

bool RoadIndex::Covers(const Part& part, float x, float z, float slack, float& height) const {
    const float px = x - part.a.x, pz = z - part.a.z;
    const float dx = part.b.x - part.a.x, dz = part.b.z - part.a.z;
    const float len2 = dx * dx + dz * dz;
    if (len2 < 1e-8f) {
        height = part.a.y;
        return px * px + pz * pz <= (part.half + slack) * (part.half + slack);
    }
    const float len = std::sqrt(len2);
    const float along = (px * dx + pz * dz) / len;
    // The cross product over the length is the distance from the centre line. For a part from (0,
    // 0) to (10, 0) and the point (4, 3), along is 4 and across is 3.
    const float across = std::fabs(px * dz - pz * dx) / len;
    if (along < -slack || along > len + slack || across > part.half + slack) return false;
    height = engine::Lerp(part.a.y, part.b.y, std::clamp(along / len, 0.0f, 1.0f));
    return true;
}

template <class F>
void RoadIndex::ForCell(float x, float z, F&& f) const {
    auto it = grid_.find(Key(int(std::floor(x / cell_)), int(std::floor(z / cell_))));
    if (it == grid_.end()) return;
    // The callback returns false to stop the walk and true to go on.
    for (int i : it->second)
        if (!f(parts_[std::size_t(i)])) return;
}

// Strips first: the round joints only fill the wedges on the outside of bends,
// and their single height is off along a slope.
int RoadIndex::SurfaceAt(Vec3 p, float slack, float heightTolerance) const {
    for (bool joints : {false, true}) {
        int found = -1;
        ForCell(p.x, p.z, [&](const Part& part) {
            if (IsJoint(part) != joints) return true;
            float h = 0;
            // The height test separates a bridge from the road below it. Where several parts fit,
            // the one added first wins, not the nearest.
            if (Covers(part, p.x, p.z, slack, h) && std::fabs(p.y - h) <= heightTolerance) {
                found = part.road;
                return false;
            }
            return true;
        });
        if (found >= 0) return found;
    }
    return -1;
}

bool RoadIndex::OnRoad(Vec3 p, float slack, float heightTolerance) const {
    return SurfaceAt(p, slack, heightTolerance) >= 0;
}

bool RoadIndex::SurfaceHeight(float x, float z, float maxY, float& y, float slack) const {
    for (bool joints : {false, true}) {
        bool any = false;
        ForCell(x, z, [&](const Part& part) {
            if (IsJoint(part) != joints) return true;
            float h = 0;
            // The caller's y may hold anything on entry, so it is compared only after a first hit,
            // and it stays untouched when nothing is found.
            if (Covers(part, x, z, slack, h) && h <= maxY && (!any || h > y)) {
                y = h;
                any = true;
            }
            return true;
        });
        if (any) return true;
    }
    return false;
}

}  // namespace city
