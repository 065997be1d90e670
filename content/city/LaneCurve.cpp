/*
 * Evaluates a lane's curve and its derivative, choosing the degree by the number of inner points.
 * LaneLength adds up distances between LanePoint samples, and StoreLaneRotations turns LaneTangent
 * into stored facings, so it has to run again after a lane's points change.
 */
#include "content/city/LaneCurve.h"

namespace city {

using engine::Vec3;

Vec3 LanePoint(const LaneLevelData& lane, float t) {
    t = engine::Clamp01(t);
    const Vec3 p0 = lane.StartLane, p3 = lane.EndLane;
    const float u = 1 - t;
    if (lane.BezierPoints.size() >= 2) {
        const Vec3 p1 = lane.BezierPoints[0], p2 = lane.BezierPoints[1];
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
    if (lane.BezierPoints.size() == 1)
        return p0 * (u * u) + lane.BezierPoints[0] * (2 * u * t) + p3 * (t * t);
    return p0 + (p3 - p0) * t;
}

// Not unit length, and zero at an end whose neighbouring control point coincides with it.
Vec3 LaneTangent(const LaneLevelData& lane, float t) {
    t = engine::Clamp01(t);
    const Vec3 p0 = lane.StartLane, p3 = lane.EndLane;
    const float u = 1 - t;
    if (lane.BezierPoints.size() >= 2) {
        const Vec3 p1 = lane.BezierPoints[0], p2 = lane.BezierPoints[1];
        return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
    }
    if (lane.BezierPoints.size() == 1) {
        const Vec3 p1 = lane.BezierPoints[0];
        return (p1 - p0) * (2 * u) + (p3 - p1) * (2 * t);
    }
    return p3 - p0;
}

float LaneLength(const LaneLevelData& lane, int accuracy) {
    if (accuracy <= 1) return 0;
    float length = 0;
    Vec3 last = LanePoint(lane, 0);
    // The last sample is at 0.9 for accuracy 10, so a straight 100 m lane measures 90.
    for (int i = 1; i < accuracy; ++i) {
        Vec3 p = LanePoint(lane, float(i) / float(accuracy));
        length += engine::Distance(last, p);
        last = p;
    }
    return length;
}

void StoreLaneRotations(LaneLevelData& lane) {
    for (int i = 0; i < 6; ++i) {
        Vec3 dir = LaneTangent(lane, float(i) / 5.0f);
        dir.y = 0;
        // A tangent that is zero or straight up has no heading, so the identity rotation is stored
        // instead of normalizing a zero vector.
        lane.CachedDir[std::size_t(i)] =
            dir.sqrLength() > 1e-8f ? engine::Quat::LookRotation(dir.normalized()) : engine::Quat{};
    }
}

}  // namespace city
