#include "content/racing/RaceTrack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/city/RoadIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"

using engine::Vec3;

namespace races {
namespace {

constexpr float kStraightTurn = 10;    // degrees between road pieces that still count as straight
constexpr float kAheadWanted = 250;    // m of straight road after the start line worth having
constexpr float kGridRoom = 40;        // m of road the grid needs behind the start line
constexpr float kRowGap = 8;           // m between grid rows
constexpr float kColumnOffset = 1.6f;  // m either side of the racing line
constexpr float kLift = 0.5f;          // m above the road, so a car settles onto its wheels
// m across a point's box: an opponent's random targets stay in the lane, clear
// of the cars parked along the kerb.
constexpr float kLaneWidth = 2.4f;

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

int wrap(int i, int n) {
    return ((i % n) + n) % n;
}

// The road from point i to point i + 1 (none past the end of an open chain).
bool piece(const city::WaypointChainData& c, int i, Vec3& from, Vec3& to) {
    int n = static_cast<int>(c.waypoints.size());
    if (!c.loop && (i < 0 || i + 1 >= n)) return false;
    from = c.waypoints[wrap(i, n)].position;
    to = c.waypoints[wrap(i + 1, n)].position;
    return true;
}

// Straight road from point k on, forward (+1) or backward (-1), in metres.
float straightRun(const city::WaypointChainData& c, int k, int step, float enough) {
    int n = static_cast<int>(c.waypoints.size());
    float run = 0;
    Vec3 heading;
    for (int i = 0; i < n && run < enough; ++i) {
        Vec3 a, b;
        int first = step > 0 ? k + i : k - i - 1;
        if (!piece(c, first, a, b)) break;
        Vec3 dir = flat(b - a);
        if (dir.sqrLength() < 1e-6f) continue;
        if (i > 0 && engine::Angle(heading, dir) > kStraightTurn) break;
        heading = dir;
        run += engine::Distance(a, b);
    }
    return run;
}

}  // namespace

float LapLength(const city::WaypointChainData& chain) {
    int n = static_cast<int>(chain.waypoints.size());
    float length = 0;
    for (int i = 0; i < n; ++i) {
        Vec3 a, b;
        if (piece(chain, i, a, b)) length += engine::Distance(a, b);
    }
    return length;
}

int ChooseStart(const city::WaypointChainData& chain) {
    int n = static_cast<int>(chain.waypoints.size());
    int best = 0;
    float bestScore = -1;
    for (int k = 0; k < n; ++k) {
        float ahead = straightRun(chain, k, +1, kAheadWanted);
        float behind = straightRun(chain, k, -1, kGridRoom);
        // The start line is on a straight, not where the road turns.
        Vec3 a, b, c, d;
        if (chain.loop && piece(chain, k - 1, a, b) && piece(chain, k, c, d) &&
            engine::Angle(flat(b - a), flat(d - c)) > kStraightTurn)
            continue;
        // Room for the grid first (an open chain's grid goes on past its first point).
        bool room = !chain.loop || behind >= kGridRoom;
        float score = (room ? kAheadWanted : 0) + ahead;
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    if (!chain.loop) best = 0;
    return best;
}

Track BuildTrack(const city::WaypointChainData& chain, int start, engine::Transform* parent) {
    Track out;
    int n = static_cast<int>(chain.waypoints.size());
    if (n < 2) {
        engine::Debug::LogError("Race track " + chain.name + " has fewer than two waypoints");
        return out;
    }
    start = wrap(start, n);
    engine::GameObject* object = engine::GameObject::Create("Track " + chain.name, parent);
    auto* holder = object->AddComponent<Waypoints_Holder>();
    for (int i = 0; i < n; ++i) {
        const city::WaypointData& wp = chain.waypoints[wrap(start + i, n)];
        engine::GameObject* go =
            engine::GameObject::Create("w" + std::to_string(i + 1), &object->transform());
        go->transform().SetPositionAndRotation(wp.position, wp.rotation);
        go->transform().setLocalScale({std::min(wp.size.x, kLaneWidth), wp.size.y, wp.size.z});
        auto* point = go->AddComponent<Waypoint>([&](Waypoint& p) {
            p.id = i;
            p.percentspeed = wp.percentspeed;
            p.NextAngle = wp.NextAngle;
            p.isTurn = wp.isTurn;
            p.holder = holder;
        });
        holder->waypoints.emplace_back(point);
    }
    out.length = LapLength(chain);
    out.holder = holder;
    out.loop = chain.loop;
    out.start = start;
    out.points = n;
    return out;
}

float InsideLine(const city::WaypointChainData& chain,
                 const std::vector<city::RoadSurface>& roads) {
    const int n = static_cast<int>(chain.waypoints.size());
    if (!chain.loop || n < 3 || roads.empty()) return 0;
    // Twice the loop's area in plan: positive when it runs anticlockwise seen from
    // above (x east, z north), so that its bends turn left.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        Vec3 a = chain.waypoints[i].position, b = chain.waypoints[wrap(i + 1, n)].position;
        area += a.x * b.z - b.x * a.z;
    }
    const city::RoadIndex index(roads);
    for (const city::WaypointData& wp : chain.waypoints) {
        int s = index.SurfaceAt(wp.position, 0.05f, 2.0f);
        if (s < 0 || roads[std::size_t(s)].kind == "junction") continue;
        const city::RoadSurface& road = roads[std::size_t(s)];
        // The line runs in the middle of its carriageway.
        float lane = road.lanes <= 1 ? road.laneWidth : road.laneWidth / 2;
        return area > 0 ? -lane : lane;
    }
    return 0;
}

Grid GridBehind(const city::WaypointChainData& chain, int start, int opponents) {
    int n = static_cast<int>(chain.waypoints.size());
    Grid grid;
    if (n < 2) return grid;
    // The point `d` metres back along the road from the start line, and the way the road runs
    // there.
    auto behind = [&](float d, Vec3& at, Vec3& forward) {
        float left = d;
        for (int i = 0; i < n; ++i) {
            Vec3 from, to;  // the piece from point start-i-1 to point start-i
            if (!piece(chain, start - i - 1, from, to)) break;
            float length = engine::Distance(from, to);
            if (length < 1e-3f) continue;
            forward = flat(to - from).normalized();
            if (left <= length) {
                at = engine::Lerp(to, from, left / length);
                return;
            }
            left -= length;
        }
        // Past the first point of an open chain: straight on back from it.
        Vec3 first = chain.waypoints[0].position, second = chain.waypoints[1].position;
        if (forward.sqrLength() < 1e-6f) forward = flat(second - first).normalized();
        at = (chain.loop ? chain.waypoints[wrap(start, n)].position : first) - forward * left;
    };
    auto slot = [&](float d, float side) {
        Vec3 at, forward;
        behind(d, at, forward);
        engine::Quat heading = engine::Quat::LookRotation(forward);
        return GridSlot{at + heading * Vec3::right() * side + Vec3{0, kLift, 0}, heading};
    };
    int rows = 0;
    for (int i = 0; i < opponents; ++i) {
        rows = i / 2 + 1;
        grid.opponents.push_back(slot(kRowGap * rows, i % 2 == 0 ? -kColumnOffset : kColumnOffset));
    }
    grid.player = slot(kRowGap * (rows + 1), 0);
    return grid;
}

}  // namespace races
