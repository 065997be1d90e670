/*
 * Turns a graph of crossings and roads into traffic lanes with their joints, road surfaces, and
 * the walls and pillars that go with them. Nodes and roads are collected first; Build then sizes
 * the pads, cuts each road's guide line into short cubic pieces and emits their lanes, and after
 * that joins those lanes across junctions and round dead ends. Lanes refer to each other by index
 * into the traffic map's RoadData, so the order in which roads are appended matters. map_ points
 * into the level while Build runs and is cleared at its end. The sampling and route functions read
 * the stored pieces, so they need a finished Build.
 */
#include "content/city/RoadGraph.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/city/LaneCurve.h"
#include "engine/core/Log.h"

namespace city {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kArcHandle = 4.0f / 3.0f;  // times tan(angle / 4): a cubic that follows an arc
// 4/3 * tan(90 / 4 degrees) = 0.5523; multiplied by the radius it gives the handle's length.
constexpr float kQuarterHandle = 0.5523f;  // the same for a quarter circle
constexpr float kStraightPiece = 100;      // m, longest piece of a flat straight
constexpr float kShapedPiece = 25;         // m, longest piece where the height changes
// An angle: times the radius it gives the longest arc piece in metres, about 10.5 m at a radius of
// 20 m.
constexpr float kArcPiece = 30 * engine::kDeg2Rad;
constexpr float kBridgeClearance = 1.5f;  // m above the ground that makes a piece a bridge

// Drops the height: north (0, 0, 1) gives east (1, 0, 0). The result has unit length only if d is
// flat and of unit length.
Vec3 RightOf(Vec3 d) {
    return {d.z, 0, -d.x};
}
Vec3 Flat(Vec3 v) {
    return Vec3{v.x, 0, v.z}.normalized();
}
Vec2 XZ(Vec3 v) {
    return {v.x, v.z};
}
// With x east and y standing for world z (north), this is positive when b points to the left of a.
// Fillet negates it because its turns are positive to the right.
float Cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// Two points in the same place have no direction; +x is returned then, so no division by zero
// spreads through the guide.
Vec2 Unit(Vec2 v) {
    float l = v.length();
    return l > 1e-9f ? v / l : Vec2{1, 0};
}

Vec3 Cubic(const Vec3 p[4], float t) {
    float u = 1 - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) +
           p[3] * (t * t * t);
}

// The road's centre line in plan: lines and arcs end to end, measured from the first point.
struct Primitive {
    bool arc = false;
    Vec2 start, dir;   // line: start and direction; arc: start and start tangent
    Vec2 centre;       // arc only
    float radius = 0;  // arc only
    float turn = 0;    // arc only: signed angle (radians), positive turning right
    float s0 = 0, length = 0;

    // s is measured along the whole guide, not from this primitive's start, and is clamped to the
    // primitive, so a value outside it gives the nearer end.
    void At(float s, Vec2& pos, Vec2& tangent) const {
        float d = std::clamp(s - s0, 0.0f, length);
        if (!arc) {
            pos = start + dir * d;
            tangent = dir;
            return;
        }
        // Heading north (0, 1), a right turn of a quarter circle has c = 0 and sn = 1, which makes
        // the tangent (1, 0), east.
        float a = (turn > 0 ? 1.0f : -1.0f) * d / radius;  // signed angle turned so far
        float c = std::cos(a), sn = std::sin(a);
        // Turning right in this frame (x east, z north) rotates clockwise seen from above.
        tangent = {dir.x * c + dir.y * sn, -dir.x * sn + dir.y * c};
        Vec2 r0 = start - centre;
        pos = centre + Vec2{r0.x * c + r0.y * sn, -r0.x * sn + r0.y * c};
    }
};

// Rounds the corners of a polyline with arcs tangent to both legs. The first loop picks a radius
// for each inner corner and how far its arc eats into the legs, r * tan(angle / 2); the second
// walks the points and emits lines and arcs with a running s0. pts must not be empty.
std::vector<Primitive> Fillet(const std::vector<Vec2>& pts, float radius, float trimStart,
                              float trimEnd) {
    std::vector<Primitive> out;
    const std::size_t n = pts.size();
    std::vector<float> cut(n, 0);  // how far each corner's arc reaches along its two legs
    std::vector<float> radii(n, 0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        Vec2 d1 = Unit(pts[i] - pts[i - 1]), d2 = Unit(pts[i + 1] - pts[i]);
        float angle = std::acos(std::clamp(Dot2(d1, d2), -1.0f, 1.0f));
        // Below about 0.6 degrees the corner keeps radius and cut 0, and the second loop runs its
        // lines straight through the point.
        if (angle < 0.01f) continue;
        float t = std::tan(angle / 2);
        // A leg between two corners is shared, half to each. The first and last legs have a corner
        // at one end only, so it gets the whole leg less the pad's reach and 4 m, which leaves a
        // straight bit before the arc. A first leg of 50 m with a trim of 6 leaves 40 m.
        float in =
            (pts[i] - pts[i - 1]).length() * (i == 1 ? 1.0f : 0.5f) - (i == 1 ? trimStart + 4 : 0);
        float outLen = (pts[i + 1] - pts[i]).length() * (i + 2 == n ? 1.0f : 0.5f) -
                       (i + 2 == n ? trimEnd + 4 : 0);
        // The wanted radius, unless the legs are too short for it. At a right angle t is 1, so 12
        // m of room cuts a radius of 20 down to 12. Room is taken as at least 2 m, so the radius
        // stays above zero on very short legs.
        float r = std::min(radius, std::max(2.0f, std::min(in, outLen)) / t);
        radii[i] = r;
        cut[i] = r * t;
    }
    float s = 0;
    Vec2 at = pts[0];
    for (std::size_t i = 1; i < n; ++i) {
        Vec2 d = Unit(pts[i] - pts[i - 1]);
        // The last point's cut is 0, so the last line reaches it exactly.
        Vec2 lineEnd = pts[i] - d * cut[i];
        float len = (lineEnd - at).length();
        // Two arcs that each use up their half of a leg meet with no line between them.
        if (len > 1e-3f) {
            out.push_back({false, at, d, {}, 0, 0, s, len});
            s += len;
        }
        at = lineEnd;
        if (i + 1 < n && radii[i] > 0) {
            Vec2 d2 = Unit(pts[i + 1] - pts[i]);
            float turn = std::atan2(-Cross2(d, d2), Dot2(d, d2));  // positive: to the right
            Vec2 right{d.y, -d.x};
            // The centre lies one radius to the side the road turns to.
            Vec2 centre = at + right * (turn > 0 ? radii[i] : -radii[i]);
            float len2 = radii[i] * std::fabs(turn);
            out.push_back({true, at, d, centre, radii[i], turn, s, len2});
            s += len2;
            // The arc ends as far past the corner as it began before it, since both tangents have
            // the same length.
            at = pts[i] + d2 * cut[i];
        }
    }
    return out;
}

struct PlanPath {
    std::vector<Primitive> prims;
    float length() const { return prims.empty() ? 0 : prims.back().s0 + prims.back().length; }
    // A distance on the border of two primitives belongs to the earlier one, and the last one
    // takes whatever lies beyond it. With no primitives, pos and tangent are left as they were.
    void At(float s, Vec2& pos, Vec2& tangent) const {
        for (const Primitive& p : prims)
            if (s <= p.s0 + p.length || &p == &prims.back()) {
                p.At(s, pos, tangent);
                return;
            }
    }
    // Unlike At, a distance on the border goes to the later primitive.
    const Primitive* PrimAt(float s) const {
        for (const Primitive& p : prims)
            if (s < p.s0 + p.length - 1e-4f) return &p;
        return prims.empty() ? nullptr : &prims.back();
    }
};

float SmoothStep(float t) {
    t = engine::Clamp01(t);
    return t * t * (3 - 2 * t);
}

// A cubic's control points shifted sideways by `offset` (to the right of its
// direction), handles scaled for the longer or shorter way round a bend.
void OffsetCubic(const Vec3 p[4], float offset, Vec3 out[4]) {
    Vec3 t0 = Flat(p[1] - p[0]), t3 = Flat(p[3] - p[2]);
    // A control point that lies on its end point, or straight above it, gives no direction in
    // plan; the chord stands in for it.
    if (t0.sqrLength() < 0.5f) t0 = Flat(p[3] - p[0]);
    if (t3.sqrLength() < 0.5f) t3 = Flat(p[3] - p[0]);
    Vec3 n0 = RightOf(t0), n3 = RightOf(t3);
    // The two dot products are the sine and cosine of the angle from t0 to t3.
    float turn = std::atan2(Dot(t3, n0), Dot(t3, t0));  // positive: bends right
    Vec3 chord = p[3] - p[0];
    float length = std::max(0.01f, std::sqrt(chord.x * chord.x + chord.z * chord.z));
    // With offset 3, length 10 and a right bend of 0.5 radians, k = 1 - 0.15 = 0.85: the lane runs
    // inside the bend and is shorter. The same bend to the left gives 1.15. The floor of 0.2 keeps
    // the handles from shrinking to nothing or flipping over in tight bends.
    float k = std::max(0.2f, 1 - offset * turn / length);
    out[0] = p[0] + n0 * offset;
    out[3] = p[3] + n3 * offset;
    out[1] = out[0] + (p[1] - p[0]) * k;
    out[2] = out[3] + (p[2] - p[3]) * k;
}

// A straight lane is stored without Bezier points. StoreLaneRotations comes last, when the lane's
// end points and control points are in place.
LaneLevelData MakeLane(const Vec3 c[4], bool straight, int roadId) {
    LaneLevelData lane;
    lane.StartLane = c[0];
    lane.EndLane = c[3];
    if (!straight) lane.BezierPoints = {c[1], c[2]};
    lane.RoadID = roadId;
    StoreLaneRotations(lane);
    return lane;
}

// A turn across a pad from p0 heading d0 to p3 heading d3.
void TurnCurve(Vec3 p0, Vec3 d0, Vec3 p3, Vec3 d3, Vec3 out[4], bool& straight) {
    out[0] = p0;
    out[3] = p3;
    // The cosine of the turn, as both headings are flat unit vectors.
    float cosine = Dot(d0, d3);
    Vec3 chord = p3 - p0;
    // Headings within about 2.6 degrees count as going straight on. If p3 lies less than 1 cm
    // beside the line through p0, the lane is a true straight; otherwise the handles, a third of
    // the distance each, make a gentle S across to the other lane.
    if (cosine > 0.999f) {
        float lateral = Distance(p0 + d0 * Dot(chord, d0), p3);
        straight = lateral < 0.01f;
        float l = chord.length() / 3;
        out[1] = p0 + d0 * l;
        out[2] = p3 - d3 * l;
        return;
    }
    straight = false;
    // Where the two lane lines meet: the corner the turn rounds.
    float along = Dot(chord, d0);
    // p3 projected onto the line of arrival, which is the exact corner when the headings are at
    // right angles. If p3 is 10 m ahead and 6 m to the side, the handles are 5.52 and 3.31 m.
    Vec3 corner = p0 + d0 * along;
    // At least 1 m, so the handles never shrink to zero and the curve keeps its headings at both
    // ends.
    float a = std::max(1.0f, Distance(corner, p0)), b = std::max(1.0f, Distance(corner, p3));
    out[1] = p0 + d0 * (a * kQuarterHandle);
    out[2] = p3 - d3 * (b * kQuarterHandle);
}

}  // namespace

// Arms go clockwise seen from above: +z, +x, -z, -x. The turn code relies on this order: (arm + 2)
// % 4 is the opposite arm and (heading + 1) % 4 the one to the right. The mask wraps other
// numbers, so 5 means 1 and -1 means 3.
Vec3 ArmDirection(int arm) {
    static constexpr Vec3 kDirs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    return kDirs[arm & 3];
}

// Returns the node's index, which RoadSpec's from and to refer to. -1 marks a free arm, and a
// turnaround above 0 makes the node a dead end with a disc of that radius. The pad's size is
// worked out later, in ComputePads.
int RoadGraph::AddNode(Vec3 position, float turnaround) {
    nodes_.push_back({position, turnaround, {-1, -1, -1, -1}, {}});
    return int(nodes_.size()) - 1;
}

// Returns the road's index in roads_, or -1 with nothing added to roads_ when both ends are the
// same node, a node doesn't exist or an arm is already taken.
int RoadGraph::AddRoad(const RoadSpec& spec) {
    const int id = int(roads_.size());
    auto claim = [&](int node, int arm) {
        if (node < 0 || node >= int(nodes_.size())) {
            engine::Debug::LogError("RoadGraph: road " + spec.name + " names a missing node");
            return false;
        }
        int& slot = nodes_[std::size_t(node)].arm[arm & 3];
        if (slot >= 0) {
            engine::Debug::LogError("RoadGraph: road " + spec.name + " takes an arm of node " +
                                    std::to_string(node) + " that road " +
                                    roads_[std::size_t(slot)].spec.name + " already has");
            return false;
        }
        slot = id;
        return true;
    };
    if (spec.from == spec.to || !claim(spec.from, spec.fromArm) || !claim(spec.to, spec.toArm))
        return -1;
    roads_.push_back({spec, {}, 0});
    return id;
}

// Must run before BuildPieces, which trims the roads by these sizes. A crossing's pad is as wide
// as its widest road on each axis: a north-south road 16 m wide and an east-west one of 10 m give
// half sizes of 8 in x and 5 in z.
void RoadGraph::ComputePads() {
    for (Node& n : nodes_) {
        if (n.turnaround > 0) {
            n.half = {n.turnaround, n.turnaround};
            continue;
        }
        float ns = 0, ew = 0;
        for (int a = 0; a < 4; ++a) {
            if (n.arm[a] < 0) continue;
            float w = roads_[std::size_t(n.arm[a])].spec.profile.Width() / 2;
            (a == North || a == South ? ns : ew) = std::max(a == North || a == South ? ns : ew, w);
        }
        // With roads on one axis only, the pad becomes a square of their width.
        if (ns == 0) ns = ew;
        if (ew == 0) ew = ns;
        n.half = {ns, ew};  // x extent from the north-south roads, z extent from the east-west ones
    }
}

// Filled in by Build; x and z half extents, or the disc's radius in both for a dead end.
Vec2 RoadGraph::PadHalfSize(int node) const {
    return nodes_[std::size_t(node)].half;
}

bool RoadGraph::IsDeadEnd(int node) const {
    return nodes_[std::size_t(node)].turnaround > 0;
}

int RoadGraph::ArmCount(int node) const {
    int c = 0;
    for (int a : nodes_[std::size_t(node)].arm) c += a >= 0;
    return c;
}

namespace {
// How far from the node's centre the road begins on this arm. A north or south arm crosses the pad
// along z, so it takes the z extent.
float PadReach(Vec2 half, bool deadEnd, int arm) {
    if (deadEnd) return half.x - 1.0f;  // the road runs a metre into the disc
    return arm == North || arm == South ? half.y : half.x;
}

// The guide leaves and enters along the arms.
std::vector<Vec2> GuidePoints(const RoadSpec& spec, Vec2 start, Vec2 end, float trimA,
                              float trimB) {
    std::vector<Vec2> pts{start};
    Vec2 outDir = XZ(ArmDirection(spec.fromArm)), inDir = XZ(ArmDirection(spec.toArm));
    Vec2 firstNext = spec.via.empty() ? end : spec.via.front();
    // If the first target isn't straight ahead along the arm, a point 20 m beyond the pad is put
    // in, so the road leaves square to the pad and bends afterwards. The dot product catches a
    // target exactly behind, where the cross product is 0 as well.
    if (std::fabs(Cross2(Unit(firstNext - pts[0]), outDir)) > 1e-3f ||
        Dot2(firstNext - pts[0], outDir) <= 0)
        pts.push_back(pts[0] + outDir * (trimA + 20));
    pts.insert(pts.end(), spec.via.begin(), spec.via.end());
    Vec2 lastPrev = pts.back();
    // The same at the far end. inDir points away from the end node, so the added point lies
    // outside its pad; lastPrev may be the point added just above.
    if (std::fabs(Cross2(Unit(end - lastPrev), inDir)) > 1e-3f || Dot2(lastPrev - end, inDir) <= 0)
        pts.push_back(end + inDir * (trimB + 20));
    pts.push_back(end);
    return pts;
}

// A keyed road's height at s: smooth steps between its keys, ending at toY.
float KeyedHeight(const RoadSpec& spec, float s, float total, float fromY, float toY) {
    float v = fromY;
    float prevS = 0, prevH = fromY;
    std::vector<HeightKey> keys = spec.keys;
    keys.push_back({total, toY});
    for (const HeightKey& k : keys) {
        if (s <= k.s) {
            v = engine::Lerp(prevH, k.height,
                             SmoothStep((s - prevS) / std::max(1e-3f, k.s - prevS)));
            break;
        }
        prevS = k.s;
        prevH = k.height;
        v = k.height;
    }
    return v;
}

// The road's heights sampled every step metres along the whole guide.
struct GuideHeights {
    std::vector<float> h;
    int count = 0;
    float step = 0;

    float At(float s) const {
        float u = std::clamp(s / step, 0.0f, float(count - 1));
        // Stops at the last pair, so i + 1 stays inside the array; at the very end the fraction is
        // then 1.
        int i = std::min(int(u), count - 2);
        return engine::Lerp(h[std::size_t(i)], h[std::size_t(i + 1)], u - float(i));
    }
    // Rise per metre, taken over the metre around s.
    float SlopeAt(float s) const { return (At(s + 0.5f) - At(s - 0.5f)) / 1.0f; }
};

// Ends of the guide: where the road leaves its start pad and meets its end pad.
struct PadEnds {
    float trimA = 0, trimB = 0, total = 0;
    float fromY = 0, toY = 0;
};

GuideHeights SampleHeights(const RoadSpec& spec, const PlanPath& path, const PadEnds& ends,
                           const RoadGraph::GroundFn& ground) {
    GuideHeights g;
    const float total = ends.total;
    // About one sample a metre, ends included, and at least two because At blends between a pair
    // and the step divides by count - 1. A length of 100.4 m gives 102 samples 0.994 m apart.
    g.count = std::max(2, int(std::ceil(total)) + 1);
    g.step = total / float(g.count - 1);
    g.h.resize(static_cast<std::size_t>(g.count));
    for (int i = 0; i < g.count; ++i) {
        float s = float(i) * g.step;
        Vec2 p, t;
        path.At(s, p, t);
        float lin = engine::Lerp(ends.fromY, ends.toY, s / std::max(total, 1e-3f));
        switch (spec.heights) {
            case RoadSpec::Heights::Flat:
                g.h[std::size_t(i)] = lin;
                break;
            case RoadSpec::Heights::FollowGround:
                // The plan's y is the world's z. These raw heights also cover the pads;
                // BuildPieces smooths them and sets the pad stretches afterwards.
                g.h[std::size_t(i)] = ground(p.x, p.y);
                break;
            case RoadSpec::Heights::Keys:
                g.h[std::size_t(i)] = KeyedHeight(spec, s, total, ends.fromY, ends.toY);
                break;
        }
    }
    return g;
}

// Smooths the ground's ups and downs with a moving average.
void SmoothGround(GuideHeights& g) {
    std::vector<float>& h = g.h;
    const int count = g.count;
    // 18 m to each side: with samples 1 m apart, an average over 37 of them.
    const int window = std::max(1, int(18 / g.step));
    for (int pass = 0; pass < 2; ++pass) {
        // Averages go to a second array, so a sample is never computed from neighbours this pass
        // has already smoothed.
        std::vector<float> s(h.size());
        for (int i = 0; i < count; ++i) {
            float sum = 0;
            int c = 0;
            // Near the ends the window is cut short, and the sum is divided by the samples it
            // really took.
            for (int k = std::max(0, i - window); k <= std::min(count - 1, i + window); ++k)
                sum += h[std::size_t(k)], ++c;
            s[std::size_t(i)] = sum / float(c);
        }
        h.swap(s);
    }
}

// Blends into the pads' heights so the road meets them level.
void EaseOntoPads(GuideHeights& g, const PadEnds& e) {
    for (int i = 0; i < g.count; ++i) {
        float s = float(i) * g.step;
        // Both weights are 0 on their pad and reach 1 at 12 m past it; 6 m out the road is halfway
        // between the pad's height and the ground's. This has to follow SmoothGround, whose
        // averaging would pull the heights away from the pads again.
        float wa = SmoothStep((s - e.trimA) / 12.0f),
              wb = SmoothStep((e.total - e.trimB - s) / 12.0f);
        float v = engine::Lerp(e.fromY, g.h[std::size_t(i)], wa);
        g.h[std::size_t(i)] = engine::Lerp(e.toY, v, wb);
    }
}

// Keeps the road to its grade, working inwards from the pads.
void LimitGrade(GuideHeights& g, const PadEnds& e, float maxGrade) {
    std::vector<float>& h = g.h;
    const int count = g.count;
    const float step = g.step;
    // Over the pads the road stays at their heights; the grade limit works inwards from them.
    std::vector<bool> pinned(h.size());
    for (int i = 0; i < count; ++i) {
        float s = float(i) * step;
        // Half a metre more than the pad is held, so the samples on either side of its edge are
        // level with it.
        pinned[std::size_t(i)] = s <= e.trimA + 0.5f || s >= e.total - e.trimB - 0.5f;
        if (pinned[std::size_t(i)]) h[std::size_t(i)] = s <= e.trimA + 0.5f ? e.fromY : e.toY;
    }
    // Gentler next to the pads, so the road eases onto them without a kink.
    std::vector<float> rise(h.size());
    for (int i = 0; i < count; ++i) {
        float s = float(i) * step;
        float fromPad = std::min(s - e.trimA, e.total - e.trimB - s);
        // The largest height step allowed between neighbours: a fifth of the grade at the pad, the
        // full grade from 20 m out. With a grade of 0.08 and 1 m steps that is 0.016 m growing to
        // 0.08 m.
        rise[std::size_t(i)] = maxGrade * step * std::clamp(0.2f + fromPad / 25, 0.2f, 1.0f);
    }
    // The sweep up limits each free sample against the one before it, the sweep down against the
    // one after. The second moves heights the first has just set, so the pair is repeated.
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < count; ++i)
            if (!pinned[std::size_t(i)])
                h[std::size_t(i)] =
                    std::clamp(h[std::size_t(i)], h[std::size_t(i - 1)] - rise[std::size_t(i)],
                               h[std::size_t(i - 1)] + rise[std::size_t(i)]);
        for (int i = count - 2; i >= 0; --i)
            if (!pinned[std::size_t(i)])
                h[std::size_t(i)] =
                    std::clamp(h[std::size_t(i)], h[std::size_t(i + 1)] - rise[std::size_t(i)],
                               h[std::size_t(i + 1)] + rise[std::size_t(i)]);
    }
}

// Cut points: primitive ends, then each part split to its longest piece.
std::vector<float> PieceCuts(const RoadSpec& spec, const PlanPath& path, const PadEnds& e,
                             const GuideHeights& g) {
    const float trimA = e.trimA, trimB = e.trimB, total = e.total;
    std::vector<float> cuts{trimA};
    for (const Primitive& p : path.prims) {
        // The part of this primitive that lies between the pads. Guide lines start at the node
        // centres, so the first and last usually lose a stretch, and one wholly on a pad is
        // skipped.
        float p0 = std::max(trimA, p.s0), p1 = std::min(total - trimB, p.s0 + p.length);
        if (p1 <= p0 + 0.05f) continue;
        bool shaped = false;
        // The height counts as changing if a sample, taken every 2 m, is more than 3 cm off the
        // straight line between the ends. An even slope therefore still gets long pieces.
        for (float s = p0; s <= p1; s += 2) {
            float lin = engine::Lerp(g.At(p0), g.At(p1), (s - p0) / (p1 - p0));
            if (std::fabs(g.At(s) - lin) > 0.03f) shaped = true;
        }
        float maxLen = shaped ? kShapedPiece : kStraightPiece;
        if (p.arc) maxLen = std::min(maxLen, p.radius * kArcPiece);
        // Equal parts instead of full ones and a remainder: a flat straight of 130 m becomes two
        // pieces of 65 m.
        int parts = std::max(1, int(std::ceil((p1 - p0) / maxLen)));
        for (int k = 1; k <= parts; ++k) cuts.push_back(p0 + (p1 - p0) * float(k) / float(parts));
    }
    // With no room between the pads only the first cut exists. The second is added so there is a
    // pair, and BuildPieces drops the span if it is under 5 cm, which leaves the road without
    // pieces; the functions that read pieces check for that.
    if (cuts.size() < 2 || cuts.back() < total - trimB - 0.05f) {
        engine::Debug::LogError("RoadGraph: road " + spec.name + " is shorter than its pads");
        if (cuts.size() < 2) cuts.push_back(total - trimB);
    }
    return cuts;
}
}  // namespace

// Makes the road's list of cubics. s0 and s1 of a piece are distances along the guide from the
// centre of the from node, so the first piece starts at trimA, not at 0.
void RoadGraph::BuildPieces(Road& road, const GroundFn& ground, const DistrictFn& district) {
    const RoadSpec& spec = road.spec;
    const Node& a = nodes_[std::size_t(spec.from)];
    const Node& b = nodes_[std::size_t(spec.to)];
    PadEnds ends;
    ends.trimA = PadReach(a.half, a.turnaround > 0, spec.fromArm);
    ends.trimB = PadReach(b.half, b.turnaround > 0, spec.toArm);
    ends.fromY = a.position.y;
    ends.toY = b.position.y;

    PlanPath path{Fillet(GuidePoints(spec, XZ(a.position), XZ(b.position), ends.trimA, ends.trimB),
                         spec.cornerRadius, ends.trimA, ends.trimB)};
    ends.total = path.length();
    road.length = ends.total;

    GuideHeights heights = SampleHeights(spec, path, ends, ground);
    // Flat and keyed roads keep the heights they were given; maxGrade has no effect on them.
    if (spec.heights == RoadSpec::Heights::FollowGround) {
        SmoothGround(heights);
        EaseOntoPads(heights, ends);
        LimitGrade(heights, ends, spec.maxGrade);
    }
    auto heightAt = [&](float s) { return heights.At(s); };
    auto slopeAt = [&](float s) { return heights.SlopeAt(s); };
    const std::vector<float> cuts = PieceCuts(spec, path, ends, heights);
    road.pieces.clear();
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        float s0 = cuts[k], s1 = cuts[k + 1];
        if (s1 - s0 < 0.05f) continue;
        Vec2 q0, t0, q1, t1;
        path.At(s0 + 1e-4f, q0, t0);
        path.At(s1 - 1e-4f, q1, t1);
        path.At(s0, q0, t0);
        path.At(s1, q1, t1);
        // Cuts include the primitives' ends, so a piece lies on one primitive and its middle tells
        // which.
        const Primitive* prim = path.PrimAt((s0 + s1) / 2);
        float len = s1 - s0;
        // A third of the length makes the parameter run evenly along a line. For an arc the turned
        // angle is len / radius: 30 degrees at a radius of 20 m gives 4/3 * tan(7.5 degrees) * 20
        // = 3.51 m.
        float handle = len / 3;
        if (prim && prim->arc)
            handle = kArcHandle * std::tan(len / prim->radius / 4) * prim->radius;
        Piece piece;
        piece.s0 = s0;
        piece.s1 = s1;
        float h0 = heightAt(s0), h1 = heightAt(s1);
        // The pads are level: a road meets them without a kink.
        float g0 = k == 0 ? 0 : slopeAt(s0), g1 = k + 2 == cuts.size() ? 0 : slopeAt(s1);
        piece.p[0] = {q0.x, h0, q0.y};
        piece.p[3] = {q1.x, h1, q1.y};
        // The slope is metres of rise per metre in plan, so scaling the whole vector by the handle
        // also gives the right rise: a slope of 0.05 with a 5 m handle lifts the point 0.25 m.
        piece.p[1] = piece.p[0] + Vec3{t0.x, g0, t0.y} * handle;
        piece.p[2] = piece.p[3] - Vec3{t1.x, g1, t1.y} * handle;
        bool line = !prim || !prim->arc;
        float linG = (h1 - h0) / len;
        // A line whose end slopes both match its average. The first and last pieces have slope 0
        // forced at the pad, so on a steady climb they stay curved while the ones between can be
        // straight.
        piece.straight = line && std::fabs(g0 - linG) < 0.002f && std::fabs(g1 - linG) < 0.002f;
        if (piece.straight) {
            // Control points at the thirds make the cubic an exact line with even spacing, which
            // SampleAt and the lanes' offsets build on.
            piece.p[1] = Lerp(piece.p[0], piece.p[3], 1.0f / 3);
            piece.p[2] = Lerp(piece.p[0], piece.p[3], 2.0f / 3);
        }
        float lift = 0;
        // Nine points along the piece; the highest clearance decides. Starting from 0, a road in a
        // cutting simply has no lift.
        for (int i = 0; i <= 8; ++i) {
            Vec3 c = Cubic(piece.p, float(i) / 8);
            lift = std::max(lift, c.y - ground(c.x, c.z));
        }
        piece.bridge = lift > kBridgeClearance;
        Vec3 mid = Cubic(piece.p, 0.5f);
        piece.district = district(mid.x, mid.z);
        road.pieces.push_back(piece);
    }
}

// The order matters. Pieces need the pads' sizes; junctions and dead ends join lanes that
// EmitPieces has already put into the map. Roads go to the first traffic map, which is created if
// the level has none, and level.TrafficData must not be resized while map_ points into it.
void RoadGraph::Build(LevelData& level, const GroundFn& ground, const DistrictFn& district) {
    ComputePads();
    if (level.TrafficData.empty()) level.TrafficData.resize(1);
    map_ = &level.TrafficData[0];
    for (Road& r : roads_) BuildPieces(r, ground, district);
    EmitPieces(level, ground);
    EmitJunctions(level);
    EmitDeadEnds(level);
    map_ = nullptr;
}

namespace {

// A wall along a road's surface (a bridge's parapet, the median wall) in short
// boxes, so a sloping deck keeps its wall on top.
void WallAlong(LevelData& level, const RoadSurface& surface, float offset, float height,
               float thick, const char* kind, engine::Color color) {
    for (std::size_t i = 0; i + 1 < surface.points.size(); ++i) {
        Vec3 p = surface.points[i], q = surface.points[i + 1];
        Vec3 d = Flat(q - p), side = RightOf(d);
        float len = Distance(Vec3{p.x, 0, p.z}, Vec3{q.x, 0, q.z});
        // A span that rises less than 5 cm needs one box however long it is; others are cut to at
        // most 8 m, so 20 m of slope becomes three.
        int parts = std::fabs(q.y - p.y) < 0.05f ? 1 : std::max(1, int(std::ceil(len / 8)));
        float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
        for (int k = 0; k < parts; ++k) {
            Vec3 a = Lerp(p, q, float(k) / float(parts)),
                 b = Lerp(p, q, float(k + 1) / float(parts));
            // The boxes are level, so each is made taller by its rise: it reaches down to the deck
            // at the low end and stands the full height above it at the high end. With height 1.1
            // and rise 0.4 it spans from 0.2 m below the middle of the deck line to 1.3 m above
            // it.
            float rise = std::fabs(b.y - a.y);
            Vec3 c = (a + b) * 0.5f + side * offset;
            level.structures.push_back({kind,
                                        {c + Vec3{0, (height - rise) / 2 + rise / 2, 0},
                                         {thick, height + rise, len / float(parts) + 0.05f},
                                         yaw},
                                        color});
        }
    }
}

// Pillars under a deck of the given length, every 32 m, where the ground is
// far enough below.
void PillarsUnder(LevelData& level, const Vec3 deck[4], float length,
                  const RoadGraph::GroundFn& ground, engine::Color color) {
    // Rounded down, but at least one: 100 m gets three pillars, at 1/6, 1/2 and 5/6 of the deck,
    // and 50 m gets one in the middle.
    int count = std::max(1, int(length / 32));
    for (int i = 0; i < count; ++i) {
        Vec3 c = Cubic(deck, (float(i) + 0.5f) / float(count));
        float base = ground(c.x, c.z);
        // Pillars end 1.2 m below the road's surface line, and those shorter than 2.5 m are left
        // out, so the deck must be at least 3.7 m above the ground to get one.
        float top = c.y - 1.2f;
        if (top - base < 2.5f) continue;
        // One metre taller and half a metre lower than the gap: the top stays where it was and the
        // extra metre goes into the ground, so no foot hangs free on a slope.
        level.structures.push_back(
            {"pillar",
             {{c.x, (top + base) / 2 - 0.5f, c.z}, {1.2f, top - base + 1, 1.2f}, 0},
             color});
    }
}

}  // namespace

// Parapets stand 0.25 m in from the edge, which puts the outer face of the 0.5 m wall flush with
// it. JoinPieceLanes waits until all pieces of the road have their lanes, since it links a piece
// to the next one.
void RoadGraph::EmitPieces(LevelData& level, const GroundFn& ground) {
    const engine::Color concrete{0.72f, 0.71f, 0.68f};
    for (Road& road : roads_) {
        const RoadProfile& pr = road.spec.profile;
        for (std::size_t k = 0; k < road.pieces.size(); ++k) {
            Piece& piece = road.pieces[k];
            EmitPieceLanes(road, k);
            RoadSurface surface = PieceSurface(road, k);
            level.roads.push_back(surface);
            // Bridge parapets, the median wall and pillars under decks.
            if (piece.bridge)
                for (float e : {-1.0f, 1.0f})
                    WallAlong(level, surface, e * (surface.width / 2 - 0.25f), 1.1f, 0.5f,
                              "parapet", concrete);
            if (pr.medianBarrier) WallAlong(level, surface, 0, 0.85f, 0.5f, "median", concrete);
            if (piece.bridge) PillarsUnder(level, piece.p, piece.s1 - piece.s0, ground, concrete);
        }
        JoinPieceLanes(road);
    }
}

// A piece's traffic road: its lanes forward, then the same offsets of the
// reversed cubic for the way back.
void RoadGraph::EmitPieceLanes(Road& road, std::size_t k) {
    const RoadProfile& pr = road.spec.profile;
    Piece& piece = road.pieces[k];
    // The index this traffic road gets when it is pushed at the end; nothing else is added to
    // RoadData in between.
    piece.trafficRoad = map_->RoadCount();
    RoadLevelData tr;
    tr.RoadObj = road.spec.name + "_" + std::to_string(k);
    // OffsetCubic shifts to the right of travel, so with the points reversed the same offset lands
    // on the other side of the centre line.
    Vec3 back[4] = {piece.p[3], piece.p[2], piece.p[1], piece.p[0]};
    // Lanes 0 to lanes - 1 run forward and lanes to 2 * lanes - 1 run back. LanesAt and
    // JoinPieceLanes count on this numbering.
    for (int i = 0; i < pr.lanes; ++i) {
        Vec3 c[4];
        OffsetCubic(piece.p, pr.LaneOffset(i), c);
        tr.Lanes.push_back(MakeLane(c, piece.straight, piece.trafficRoad));
    }
    for (int i = 0; i < pr.lanes; ++i) {
        Vec3 c[4];
        OffsetCubic(back, pr.LaneOffset(i), c);
        tr.Lanes.push_back(MakeLane(c, piece.straight, piece.trafficRoad));
    }
    map_->RoadData.push_back(std::move(tr));
}

// The surface, sampled from the same cubic the lanes are offsets of.
RoadSurface RoadGraph::PieceSurface(const Road& road, std::size_t k) {
    const RoadProfile& pr = road.spec.profile;
    const Piece& piece = road.pieces[k];
    RoadSurface surface;
    surface.name = road.spec.name + "_" + std::to_string(k);
    surface.kind = pr.kind;
    surface.width = pr.Width();
    surface.district = piece.district;
    surface.bridge = piece.bridge;
    surface.markings = pr.markings;
    surface.lanes = pr.lanes;
    surface.laneWidth = pr.laneWidth;
    surface.median = pr.median;
    // A straight piece needs its two ends only; others get a point about every 4 m, so 25 m
    // becomes 7 spans with 8 points.
    int samples = piece.straight ? 1 : std::max(2, int(std::ceil((piece.s1 - piece.s0) / 4)));
    for (int i = 0; i <= samples; ++i)
        surface.points.push_back(Cubic(piece.p, float(i) / float(samples)));
    return surface;
}

// Lanes run on from piece to piece.
void RoadGraph::JoinPieceLanes(const Road& road) {
    const int n = road.spec.profile.lanes;
    for (std::size_t k = 0; k + 1 < road.pieces.size(); ++k) {
        RoadLevelData& a = map_->RoadData[std::size_t(road.pieces[k].trafficRoad)];
        RoadLevelData& b = map_->RoadData[std::size_t(road.pieces[k + 1].trafficRoad)];
        for (int i = 0; i < n; ++i) {
            a.Lanes[std::size_t(i)].JointLanes.push_back({road.pieces[k + 1].trafficRoad, i});
            // The way back runs against the piece order, so its lanes lead from piece k + 1 to
            // piece k.
            b.Lanes[std::size_t(n + i)].JointLanes.push_back({road.pieces[k].trafficRoad, n + i});
        }
    }
}

// The lanes at one end of a road, seen from the node there: at the start the forward lanes leave
// the node and the others arrive, at the end it is the reverse. A road without pieces gives empty
// lists.
RoadGraph::EndLanes RoadGraph::LanesAt(int roadId, bool atStart) const {
    const Road& road = roads_[std::size_t(roadId)];
    EndLanes e;
    if (road.pieces.empty()) return e;
    const int n = road.spec.profile.lanes;
    e.trafficRoad = (atStart ? road.pieces.front() : road.pieces.back()).trafficRoad;
    for (int i = 0; i < n; ++i) {
        (atStart ? e.leaving : e.arriving).push_back(i);
        (atStart ? e.arriving : e.leaving).push_back(n + i);
    }
    return e;
}

// Reads through map_, not through the level passed in, so it can be called only while Build runs.
const LaneLevelData& RoadGraph::Lane(const LevelData&, int trafficRoad, int lane) const {
    return map_->RoadData[std::size_t(trafficRoad)].Lanes[std::size_t(lane)];
}

// The lanes across one junction, each joined to a lane arriving at one arm and
// a lane leaving at another.
struct RoadGraph::JunctionLanes {
    JunctionLanes(RoadGraph& graph, std::size_t ni);
    // A lane from lane i arriving at arm `from` to lane j leaving at arm `to`,
    // once; with who waits for whom.
    void AddTurn(int from, int i, int to, int j);
    // Straight on lane by lane, the right turn from the outer lane, the left
    // turn from the inner one.
    void AddTurns();
    // Every lane in goes somewhere and every lane out is fed.
    void FeedTheRest();

    RoadGraph& graph;
    const Node& node;
    // The index jr will have in the map. It holds as long as nothing else is added to RoadData
    // before EmitJunctions pushes jr.
    const int junctionRoad;
    // Built apart from the map and moved in when complete, so references to lanes in RoadData stay
    // valid while turns are added.
    RoadLevelData jr;
    EndLanes ends[4];
    int laneCount[4] = {0, 0, 0, 0};
    bool nsMajor = false;
    // By arm and lane leaving there: whether some turn feeds it.
    std::vector<std::vector<bool>> hasOut = std::vector<std::vector<bool>>(4);
    // By arm and lane arriving there: whether some turn leads on from it.
    std::vector<std::vector<bool>> hasIn = std::vector<std::vector<bool>>(4);
    std::vector<std::array<int, 4>> made;  // (from, i, to, j) already joined
};

RoadGraph::JunctionLanes::JunctionLanes(RoadGraph& g, std::size_t ni)
    : graph(g), node(g.nodes_[ni]), junctionRoad(g.map_->RoadCount()) {
    jr.RoadObj = "Junction_" + std::to_string(ni);
    jr.IntersectionID = graph.nextIntersection_++;
    for (int a = 0; a < 4; ++a) {
        if (node.arm[a] < 0) continue;
        const Road& r = graph.roads_[std::size_t(node.arm[a])];
        // At its start a road's first piece touches the pad, at its end the last one.
        bool atStart = r.spec.from == int(ni) && r.spec.fromArm == a;
        ends[a] = graph.LanesAt(node.arm[a], atStart);
        laneCount[a] = r.spec.profile.lanes;
    }
    // The wider road goes on; the other one waits for a clear junction.
    int ns = std::max(laneCount[North], laneCount[South]);
    int ew = std::max(laneCount[East], laneCount[West]);
    // With equal lane counts this is false, so the east-west axis goes on and the north-south one
    // waits.
    nsMajor = ns > ew;
    for (int a = 0; a < 4; ++a) {
        hasOut[a].assign(ends[a].leaving.size(), false);
        hasIn[a].assign(ends[a].arriving.size(), false);
    }
}

void RoadGraph::JunctionLanes::AddTurn(int from, int i, int to, int j) {
    const std::array<int, 4> key{from, i, to, j};
    // FeedTheRest may ask for a turn that AddTurns has made already; without this the lane would
    // be in the junction twice.
    if (std::find(made.begin(), made.end(), key) != made.end()) return;
    made.push_back(key);
    const EndLanes& in = ends[from];
    const EndLanes& out = ends[to];
    MapLevelData& map = *graph.map_;
    LaneLevelData& inLane =
        map.RoadData[std::size_t(in.trafficRoad)].Lanes[std::size_t(in.arriving[std::size_t(i)])];
    const LaneLevelData& outLane =
        map.RoadData[std::size_t(out.trafficRoad)].Lanes[std::size_t(out.leaving[std::size_t(j)])];
    // Cars on the south arm (2) enter heading north: (2 + 2) % 4 = 0.
    const int heading = (from + 2) % 4;  // compass heading while entering
    Vec3 d0 = ArmDirection(heading), d3 = ArmDirection(to);
    Vec3 c[4];
    bool straight = false;
    TurnCurve(inLane.EndLane, d0, outLane.StartLane, d3, c, straight);
    LaneLevelData lane = MakeLane(c, straight, junctionRoad);
    lane.IsIntersection = true;
    if (to == (heading + 1) % 4) {
        lane.DontWaitForThisLane = true;  // a right turn crosses no other lane
    } else if (to == heading) {
        // True when the arm's axis is the one that goes on: a north or south arm with nsMajor set,
        // or an east or west arm without it.
        bool major = (from == North || from == South) == nsMajor;
        lane.WaitForClearIntersection = !major;
    } else {
        lane.WaitForClearIntersection = true;  // left turns cross oncoming traffic
    }
    lane.JointLanes.push_back({out.trafficRoad, out.leaving[std::size_t(j)]});
    // LaneCount is read before the push, so it is the index the new lane is about to get. Pushing
    // first would make the joint point one too far.
    inLane.JointLanes.push_back({junctionRoad, jr.LaneCount()});
    jr.Lanes.push_back(std::move(lane));
    hasIn[from][std::size_t(i)] = true;
    hasOut[to][std::size_t(j)] = true;
}

void RoadGraph::JunctionLanes::AddTurns() {
    for (int from = 0; from < 4; ++from) {
        if (node.arm[from] < 0) continue;
        const int heading = (from + 2) % 4;
        const int nIn = laneCount[from];
        for (int to = 0; to < 4; ++to) {
            if (to == from || node.arm[to] < 0) continue;
            const int nOut = laneCount[to];
            if (to == heading) {
                // Lane by lane, with surplus lanes merging into the outermost one: three lanes in
                // and two out join 0 to 0, 1 to 1 and 2 to 1.
                for (int i = 0; i < nIn; ++i) AddTurn(from, i, to, std::min(i, nOut - 1));
                // The other way round, the outermost lane in fans out: with one in and two out,
                // lane 0 also leads to lane 1.
                for (int j = nIn; j < nOut; ++j) AddTurn(from, nIn - 1, to, j);
            } else if (to == (heading + 1) % 4) {
                AddTurn(from, nIn - 1, to, nOut - 1);
            } else {
                AddTurn(from, 0, to, 0);
            }
        }
    }
}

// Must follow AddTurns, whose marks it reads. Where a three-lane arm has no road opposite, lane 0
// turns left and lane 2 right, but lane 1 leads nowhere; here it gets a turn to each other arm,
// into the lane of the same number or the highest there is.
void RoadGraph::JunctionLanes::FeedTheRest() {
    for (int from = 0; from < 4; ++from)
        for (std::size_t i = 0; i < hasIn[from].size(); ++i)
            if (!hasIn[from][i])
                for (int to = 0; to < 4; ++to)
                    if (to != from && node.arm[to] >= 0)
                        AddTurn(from, int(i), to, std::min(int(i), laneCount[to] - 1));
    // The same for lanes going out that nothing feeds, from the lane of the same number or the
    // highest one on each other arm.
    for (int to = 0; to < 4; ++to)
        for (std::size_t j = 0; j < hasOut[to].size(); ++j)
            if (!hasOut[to][j])
                for (int from = 0; from < 4; ++from)
                    if (from != to && node.arm[from] >= 0)
                        AddTurn(from, std::min(int(j), laneCount[from] - 1), to, int(j));
}

// The pad: a level rectangle over the crossing, in the district of its first road.
RoadSurface RoadGraph::JunctionPad(std::size_t ni) const {
    const Node& node = nodes_[ni];
    RoadSurface pad;
    pad.name = "Junction_" + std::to_string(ni);
    pad.kind = "junction";
    pad.points = {node.position - Vec3{node.half.x, 0, 0}, node.position + Vec3{node.half.x, 0, 0}};
    pad.width = 2 * node.half.y;
    for (int a = 0; a < 4; ++a)
        if (node.arm[a] >= 0) {
            const Road& r = roads_[std::size_t(node.arm[a])];
            pad.district =
                r.pieces.empty()
                    ? 0
                    : (r.spec.from == int(ni) ? r.pieces.front() : r.pieces.back()).district;
            break;
        }
    return pad;
}

void RoadGraph::EmitJunctions(LevelData& level) {
    for (std::size_t ni = 0; ni < nodes_.size(); ++ni) {
        const Node& node = nodes_[ni];
        if (node.turnaround > 0) continue;
        int arms = 0;
        for (int a : node.arm) arms += a >= 0;
        if (arms == 0) continue;
        // Such a junction still gets its pad, but no turns, because a lane never turns back into
        // its own arm; traffic ends there.
        if (arms == 1)
            engine::Debug::LogError("RoadGraph: node " + std::to_string(ni) +
                                    " has one road and no turnaround");
        JunctionLanes lanes(*this, ni);
        lanes.AddTurns();
        lanes.FeedTheRest();
        map_->RoadData.push_back(std::move(lanes.jr));
        level.roads.push_back(JunctionPad(ni));
    }
}

// Each lane into the disc becomes two curves that meet at the disc's far side, joined in the order
// arriving lane, first curve, second curve, leaving lane of the same number.
void RoadGraph::EmitDeadEnds(LevelData& level) {
    for (std::size_t ni = 0; ni < nodes_.size(); ++ni) {
        const Node& node = nodes_[ni];
        if (node.turnaround <= 0) continue;
        int arm = -1;
        for (int a = 0; a < 4; ++a)
            if (node.arm[a] >= 0) arm = a;
        if (arm < 0) continue;
        const Road& r = roads_[std::size_t(node.arm[arm])];
        const RoadProfile& pr = r.spec.profile;
        bool atStart = r.spec.from == int(ni);
        EndLanes ends = LanesAt(node.arm[arm], atStart);
        if (ends.trafficRoad < 0) continue;
        const int roadId = map_->RoadCount();
        RoadLevelData tr;
        tr.RoadObj = "Turnaround_" + std::to_string(ni);
        tr.IntersectionID = nextIntersection_++;
        // Round the disc anticlockwise: in on the right, out on the other side.
        const Vec3 u = -ArmDirection(arm);  // heading into the disc
        const Vec3 right = RightOf(u);
        const Vec3 o = node.position;
        for (int i = 0; i < pr.lanes; ++i) {
            LaneLevelData& in = map_->RoadData[std::size_t(ends.trafficRoad)]
                                    .Lanes[std::size_t(ends.arriving[std::size_t(i)])];
            const LaneLevelData& out = map_->RoadData[std::size_t(ends.trafficRoad)]
                                           .Lanes[std::size_t(ends.leaving[std::size_t(i)])];
            // The outer lane passes 2.5 m inside the edge and the others one lane width further in
            // each: a radius of 12 with two lanes of 3.5 m gives 6 m and 9.5 m.
            float ring = node.turnaround - 2.5f - pr.laneWidth * float(pr.lanes - 1 - i);
            Vec3 q = o + u * ring;
            q.y = o.y;
            float reach = Distance(in.EndLane, q);
            // This curve swings out to the right and reaches q heading left across the disc; the
            // next one leaves q in that same direction, so there is no kink between them.
            Vec3 a[4] = {in.EndLane, in.EndLane + u * (reach * 0.55f) + right * (ring * 0.25f),
                         q + right * (ring * 0.75f), q};
            Vec3 b[4] = {q, q - right * (ring * 0.75f),
                         out.StartLane + u * (reach * 0.55f) - right * (ring * 0.25f),
                         out.StartLane};
            LaneLevelData la = MakeLane(a, false, roadId), lb = MakeLane(b, false, roadId);
            la.IsIntersection = lb.IsIntersection = true;
            la.DontWaitForThisLane = lb.DontWaitForThisLane = true;
            // Taken before either curve is pushed: the first gets index ia, the second ia + 1.
            int ia = tr.LaneCount();
            la.JointLanes.push_back({roadId, ia + 1});
            lb.JointLanes.push_back({ends.trafficRoad, ends.leaving[std::size_t(i)]});
            in.JointLanes.push_back({roadId, ia});
            tr.Lanes.push_back(std::move(la));
            tr.Lanes.push_back(std::move(lb));
        }
        map_->RoadData.push_back(std::move(tr));
        RoadSurface disc;
        disc.name = "Turnaround_" + std::to_string(ni);
        disc.kind = "turnaround";
        disc.points = {o};
        disc.width = 2 * node.turnaround;
        disc.district =
            r.pieces.empty() ? 0 : (atStart ? r.pieces.front() : r.pieces.back()).district;
        level.roads.push_back(disc);
    }
}

// The stretch between the pads, which is shorter than Road::length, the whole guide from centre to
// centre.
float RoadGraph::RoadLength(int road) const {
    const Road& r = roads_[std::size_t(road)];
    return r.pieces.empty() ? 0 : r.pieces.back().s1 - r.pieces.front().s0;
}

// s counts from the edge of the start pad and is clamped to the road, so it is shifted by the
// first piece's s0 to match the pieces' distances. A road without pieces returns a default sample.
RoadSample RoadGraph::SampleAt(int roadId, float s) const {
    const Road& r = roads_[std::size_t(roadId)];
    RoadSample out;
    if (r.pieces.empty()) return out;
    float abs = r.pieces.front().s0 + std::clamp(s, 0.0f, RoadLength(roadId));
    for (const Piece& p : r.pieces) {
        if (abs > p.s1 + 1e-4f && &p != &r.pieces.back()) continue;
        // The cubic's parameter is close to proportional to length on these short pieces.
        float t = std::clamp((abs - p.s0) / std::max(1e-3f, p.s1 - p.s0), 0.0f, 1.0f);
        out.position = Cubic(p.p, t);
        float u = 1 - t;
        // The cubic's derivative. Flat then drops the slope, so forward and right are horizontal
        // even on a hill.
        Vec3 d = (p.p[1] - p.p[0]) * (3 * u * u) + (p.p[2] - p.p[1]) * (6 * u * t) +
                 (p.p[3] - p.p[2]) * (3 * t * t);
        out.forward = Flat(d);
        out.right = RightOf(out.forward);
        out.s = abs - r.pieces.front().s0;
        out.bridge = p.bridge;
        return out;
    }
    return out;
}

// step must be above 0 or the loop won't end. The road's end is included only when the length is a
// multiple of step: 10 m with step 4 gives 0, 4 and 8.
std::vector<RoadSample> RoadGraph::Samples(int road, float step) const {
    std::vector<RoadSample> out;
    float len = RoadLength(road);
    for (float s = 0; s <= len + 1e-3f; s += step) out.push_back(SampleAt(road, s));
    return out;
}

// Matches either direction. If two roads join the same nodes, the one added first is returned.
int RoadGraph::RoadBetween(int a, int b) const {
    for (std::size_t i = 0; i < roads_.size(); ++i) {
        const RoadSpec& s = roads_[i].spec;
        if ((s.from == a && s.to == b) || (s.from == b && s.to == a)) return int(i);
    }
    return -1;
}

// A closed line through the nodes of loop, driven on the right: the last node leads back to the
// first. Points are first laid about 1 m apart along roads and turns, then thinned to step.
// onJunction has one entry for each returned point. If two neighbours have no road between them,
// the result is empty.
std::vector<Vec3> RoadGraph::Route(const std::vector<int>& loop, float step,
                                   std::vector<bool>& onJunction) const {
    std::vector<Vec3> dense;
    std::vector<bool> denseJunction;
    const std::size_t n = loop.size();
    struct Leg {
        int road;
        bool forward;
        float offset;
    };
    std::vector<Leg> legs;
    for (std::size_t k = 0; k < n; ++k) {
        int a = loop[k], b = loop[(k + 1) % n];
        int r = RoadBetween(a, b);
        if (r < 0) {
            engine::Debug::LogError("RoadGraph: no road between nodes " + std::to_string(a) +
                                    " and " + std::to_string(b));
            return {};
        }
        legs.push_back({r, roads_[std::size_t(r)].spec.from == a,
                        roads_[std::size_t(r)].spec.profile.CarriagewayOffset()});
    }
    auto legPoint = [&](const Leg& leg, float s) {
        float len = RoadLength(leg.road);
        // On a road driven from its far end, distance is counted back from there and the direction
        // is reversed, so the offset to the right lands on the other carriageway.
        RoadSample sm = SampleAt(leg.road, leg.forward ? s : len - s);
        Vec3 dir = leg.forward ? sm.forward : -sm.forward;
        return std::pair{sm.position + RightOf(dir) * leg.offset, dir};
    };
    for (std::size_t k = 0; k < legs.size(); ++k) {
        const Leg& leg = legs[k];
        float len = RoadLength(leg.road);
        // The leg's end is left out because the turn's curve starts with that same point; the
        // curve in turn stops short of the next leg's first point.
        for (float s = 0; s < len; s += 1) {
            dense.push_back(legPoint(leg, s).first);
            denseJunction.push_back(false);
        }
        auto [endP, endD] = legPoint(leg, len);
        auto [nextP, nextD] = legPoint(legs[(k + 1) % legs.size()], 0);
        Vec3 c[4];
        bool straight = false;
        TurnCurve(endP, endD, nextP, nextD, c, straight);
        // An estimate that only sets the spacing: a quarter circle is 1.11 times its chord. The
        // extra metre keeps it above 0 when the two points coincide.
        float turnLen = Distance(endP, nextP) * 1.2f + 1;
        for (float s = 0; s < turnLen; s += 1) {
            dense.push_back(Cubic(c, s / turnLen));
            denseJunction.push_back(true);
        }
    }
    // Evenly spaced along the dense line.
    std::vector<Vec3> out;
    onJunction.clear();
    float carried = 0;
    for (std::size_t i = 0; i < dense.size(); ++i) {
        // A point is kept once at least step metres have passed since the last one. The count
        // restarts from 0, so gaps come out at step or slightly more, and the gap that closes the
        // loop can be shorter.
        if (i == 0 || carried >= step) {
            out.push_back(dense[i]);
            onJunction.push_back(denseJunction[i]);
            carried = 0;
        }
        carried += Distance(dense[i], dense[(i + 1) % dense.size()]);
    }
    return out;
}

}  // namespace city
