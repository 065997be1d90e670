// Road surfaces as mitred strips over their centre lines, junction pads and
// turning circles, lane markings (near only), sides down to the ground and
// the decks of bridges.
#include <algorithm>
#include <cmath>

#include "content/city/CityMeshParts.h"

namespace city {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kLine = 0.15f;        // m, painted line width
constexpr float kPaintLift = 0.025f;  // m above the asphalt
constexpr float kDeck = 1.2f;         // m, bridge deck depth

// Drops the height, so the result is level: forward +z gives +x, and forward +x gives -z.
Vec3 Right(Vec3 d) {
    return Vec3{d.z, 0, -d.x}.normalized();
}

struct Strip {
    std::vector<Vec3> centre, right;  // per point: centre and the mitred sideways unit (scaled)
    std::vector<float> s;             // distance along
};

// Needs at least two points, since the first one looks ahead to pts[1]. The two ends have one
// neighbour each and use that segment's direction for both din and dout.
Strip MakeStrip(const std::vector<Vec3>& pts) {
    Strip st;
    const std::size_t n = pts.size();
    float along = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 din = i > 0 ? pts[i] - pts[i - 1] : pts[1] - pts[0];
        Vec3 dout = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        din.y = dout.y = 0;
        Vec3 r0 = Right(din), r1 = Right(dout);
        Vec3 r = (r0 + r1).normalized();
        // Lengthening the sideways vector by 1 / cos of half the turn keeps the strip's width
        // constant through a bend. A 90 degree corner gives 1 / 0.707, about 1.41. The floor of
        // 0.5 limits the mitre to twice the half width, so sharp corners do not shoot out into
        // spikes.
        float cosHalf = std::max(0.5f, Dot(r, r1));
        st.centre.push_back(pts[i]);
        st.right.push_back(r / cosHalf);
        // Measured in plan, so dashes keep their spacing on the map whatever the slope.
        if (i > 0)
            along += Distance(Vec3{pts[i].x, 0, pts[i].z}, Vec3{pts[i - 1].x, 0, pts[i - 1].z});
        st.s.push_back(along);
    }
    return st;
}

// A point and sideways direction at distance u along a strip.
void At(const Strip& st, float u, Vec3& p, Vec3& r) {
    // Starts at 1 so that i - 1 is valid. A u before the start or past the end is clamped to the
    // end point, and the least span avoids a division by zero where two points coincide.
    std::size_t i = 1;
    while (i + 1 < st.s.size() && st.s[i] < u) ++i;
    float span = std::max(1e-4f, st.s[i] - st.s[i - 1]);
    float t = engine::Clamp01((u - st.s[i - 1]) / span);
    p = Lerp(st.centre[i - 1], st.centre[i], t);
    r = Lerp(st.right[i - 1], st.right[i], t);
}

// A painted line at `offset` from the centre, solid or dashed.
void Line(MeshBuilder& b, const Strip& st, float offset, bool dashed, Color c) {
    const float total = st.s.back();
    const float dash = 3, gap = 6;
    auto piece = [&](float u0, float u1) {
        Vec3 p0, r0, p1, r1;
        At(st, u0, p0, r0);
        At(st, u1, p1, r1);
        Vec3 lift{0, kPaintLift, 0};
        Vec3 a = p0 + r0 * (offset - kLine / 2) + lift, d = p0 + r0 * (offset + kLine / 2) + lift;
        Vec3 bb = p1 + r1 * (offset - kLine / 2) + lift, cc = p1 + r1 * (offset + kLine / 2) + lift;
        b.Quad(a, bb, cc, d, Vec3::up(), c);
    };
    if (dashed) {
        // Only whole dashes are painted, and the pattern starts afresh on each surface. On 20 m
        // they start at 1.5 and 10.5; the next, at 19.5, would run past the end.
        for (float u = 1.5f; u + dash < total; u += dash + gap) piece(u, u + dash);
        return;
    }
    // Solid lines break at the strip's own points, so they bend exactly where the asphalt does.
    for (std::size_t i = 0; i + 1 < st.s.size(); ++i) piece(st.s[i], st.s[i + 1]);
}

Color SurfaceColor(const RoadSurface& s) {
    if (s.kind == "arena") return {0.46f, 0.44f, 0.42f};
    if (s.district == 4 && s.kind != "highway") return palette::kDesertAsphalt;
    return palette::kAsphalt;
}

}  // namespace

void AddRoads(const LevelData& level, ChunkedMeshes& out) {
    for (const RoadSurface& s : level.roads) {
        const Color c = SurfaceColor(s);
        const float half = s.width / 2;
        if (s.points.size() == 1) {
            Vec3 o = s.points[0];
            MeshBuilder& b = out.Both("Roads", o.x, o.z);
            b.Disc(o, half, 24, c);
            // The rim uses the same 24 steps as the disc. Its wall goes down a fixed 1.5 m without
            // asking for the ground height.
            for (int i = 0; i < 24; ++i) {
                float a0 = 2 * engine::kPi * float(i) / 24,
                      a1 = 2 * engine::kPi * float(i + 1) / 24;
                Vec3 p = o + Vec3{std::cos(a0) * half, 0, std::sin(a0) * half};
                Vec3 q = o + Vec3{std::cos(a1) * half, 0, std::sin(a1) * half};
                Vec3 drop{0, -1.5f, 0};
                b.Quad(p, q, q + drop, p + drop, (p + q) * 0.5f - o, palette::kKerb);
            }
            continue;
        }
        // An empty surface has nothing to draw, and MakeStrip must not be given one.
        if (s.points.size() < 2) continue;
        const Strip st = MakeStrip(s.points);
        for (std::size_t i = 0; i + 1 < st.centre.size(); ++i) {
            Vec3 p = st.centre[i], q = st.centre[i + 1];
            Vec3 mid = (p + q) * 0.5f;
            // The chunk is picked per segment, so a long road is spread over the chunks it
            // crosses. Neighbouring segments share their mitred corners and meet without a gap.
            MeshBuilder& b = out.Both("Roads", mid.x, mid.z);
            Vec3 pl = p - st.right[i] * half, pr = p + st.right[i] * half;
            Vec3 ql = q - st.right[i + 1] * half, qr = q + st.right[i + 1] * half;
            b.Quad(pl, ql, qr, pr, Vec3::up(), c);
            // A bridge gets an underside and two deck sides in place of the sides down to the
            // ground, which would wall off the space below it.
            if (s.bridge) {
                Vec3 down{0, -kDeck, 0};
                b.Quad(pl + down, ql + down, qr + down, pr + down, Vec3::down(),
                       palette::kConcrete);
                b.Quad(pl, ql, ql + down, pl + down, -st.right[i],
                       Darker(palette::kConcrete, 0.85f));
                b.Quad(pr, qr, qr + down, pr + down, st.right[i],
                       Darker(palette::kConcrete, 0.85f));
                continue;
            }
            // Sides down to the ground wherever the road stands above it.
            for (float e : {-1.0f, 1.0f}) {
                Vec3 a = e < 0 ? pl : pr, d = e < 0 ? ql : qr;
                float ga = GroundHeight(level, a.x, a.z) - 0.05f,
                      gd = GroundHeight(level, d.x, d.z) - 0.05f;
                // The ground heights are already lowered by 5 cm, so a road flush with the ground
                // still gets its sides. They are left out only when both ends lie more than 2 cm
                // below the ground.
                if (a.y - ga < 0.03f && d.y - gd < 0.03f) continue;
                // The lower edge stays at least 10 cm under the road's edge, so the quad cannot
                // turn over where one end is below ground. With the road at 5 and the ground at 6,
                // the bottom is at 4.9, not 5.95.
                b.Quad(a, d, {d.x, std::min(gd, d.y - 0.1f), d.z},
                       {a.x, std::min(ga, a.y - 0.1f), a.z}, st.right[i] * e, palette::kKerb);
            }
        }
        if (!s.markings || s.kind == "junction" || s.kind == "arena") continue;
        // Unlike the asphalt, all the markings of a surface go into one chunk, the one holding its
        // middle point.
        Vec3 mid = s.points[s.points.size() / 2];
        MeshBuilder& m = out.Near("Roads", mid.x, mid.z);
        // Outer side of the outermost lane: a median of 2 and two lanes of 3.75 give 1 + 7.5 = 8.5
        // m from the centre.
        const float edge = s.median / 2 + float(s.lanes) * s.laneWidth;
        if (s.median > 0) {
            for (float e : {-1.0f, 1.0f})
                Line(m, st, e * (s.median / 2 - 0.25f), false, palette::kLineYellow);
        } else {
            Line(m, st, 0, true, palette::kLineYellow);
        }
        // Dividers lie between lanes of the same direction, so a road with one lane each way gets
        // none.
        for (int lane = 1; lane < s.lanes; ++lane)
            for (float e : {-1.0f, 1.0f})
                Line(m, st, e * (s.median / 2 + float(lane) * s.laneWidth), true,
                     palette::kLineWhite);
        // Shifted out by 0.1, the 0.15 m line covers 0.025 to 0.175 m beyond the lane and takes no
        // width from it.
        for (float e : {-1.0f, 1.0f}) Line(m, st, e * (edge + 0.1f), false, palette::kLineWhite);
    }
}

}  // namespace city
