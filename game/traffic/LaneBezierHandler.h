#pragma once
// One lane's curve from its start to its end: cubic with two inner control
// points, quadratic with one, a straight line with none (points past the
// second are ignored). It keeps the four curve points, the length once it has
// been measured, and six facing rotations stored with the level for
// t = 0, 0.2, ..., 1.
#include <array>
#include <vector>

#include "engine/core/Math.h"

struct JointLaneData;

class LaneBezierHandler {
public:
    float CachedLength = 0;   // 0: not measured yet (first: the simulation reads it most)
    engine::Vec3 StartPoint;  // the lane's start (where the handler sits)
    engine::Vec3 EndPoint;    // the lane's end
    bool HasEndPoint = true;
    bool IsStartPoint = true;
    std::vector<engine::Vec3> BezierPoints;  // inner control points
    bool IsIntersection = false;
    bool WaitForClearIntersection = false;
    bool DontWaitForThisLane = false;
    std::array<engine::Vec3, 4> CachedPoints{};
    std::array<engine::Quat, 6> CachedDir{};

    // What creation does: fills CachedPoints from the start, the first two control
    // points (zero when absent) and the end, when this is a start point with an end.
    void Awake();
    void UpdateCachedPoints();
    engine::Vec3 GetPoint(int i) const { return CachedPoints[std::size_t(i)]; }

    // Point at t: the curve when UseBezierCurve, else the straight line between the ends.
    engine::Vec3 GetPosition(float t, bool UseBezierCurve) const;
    // The curve's length, measured once and then cached (unless ForceRegen).
    float GetLength(int Accuracy, bool ForceRegen) {
        return CachedLength > 0 && !ForceRegen ? CachedLength : measureLength(Accuracy);
    }
    // The stored rotation nearest to t: clamp01(t) * 5 rounded half to even.
    engine::Quat GetDirection(float t) const;

private:
    int controlPointCount() const;
    float measureLength(int Accuracy);
};
