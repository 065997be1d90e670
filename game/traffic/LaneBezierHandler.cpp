/*
 * Answers position, length and facing queries for one lane from cached data. UpdateCachedPoints
 * fills four slots, with the ends in 0 and 3 and the control points between; the number of control
 * points then selects a cubic, a quadratic or a line. Positions and lengths read these slots, so a
 * changed point has no effect on them until the slots are refreshed.
 */
#include "game/traffic/LaneBezierHandler.h"

#include <cmath>

#include "game/traffic/Bezier.h"

using engine::Vec3;

void LaneBezierHandler::Awake() {
    if (IsStartPoint && HasEndPoint) UpdateCachedPoints();
}

// CachedLength is left alone, so after moving points a caller must also pass ForceRegen to
// GetLength.
void LaneBezierHandler::UpdateCachedPoints() {
    CachedPoints = {StartPoint, BezierPoints.size() > 0 ? BezierPoints[0] : Vec3{},
                    BezierPoints.size() > 1 ? BezierPoints[1] : Vec3{}, EndPoint};
}

int LaneBezierHandler::controlPointCount() const {
    return static_cast<int>(BezierPoints.size());
}

Vec3 LaneBezierHandler::GetPosition(float t, bool UseBezierCurve) const {
    // The exact ends are returned without evaluating the curve, so they carry no rounding error.
    if (t == 0) return CachedPoints[0];
    if (t == 1) return CachedPoints[3];
    if (UseBezierCurve) {
        if (controlPointCount() >= 2)
            return Bezier::GetPoint(CachedPoints[0], CachedPoints[1], CachedPoints[2],
                                    CachedPoints[3], t);
        // Slot 2 is only a zero filler with a single control point, so the quadratic takes the end
        // from slot 3.
        if (controlPointCount() == 1)
            return Bezier::GetPoint(CachedPoints[0], CachedPoints[1], CachedPoints[3], t);
    }
    return CachedPoints[0] + (CachedPoints[3] - CachedPoints[0]) * t;
}

float LaneBezierHandler::measureLength(int Accuracy) {
    if (controlPointCount() >= 2)
        CachedLength = Bezier::GetLength(CachedPoints[0], CachedPoints[1], CachedPoints[2],
                                         CachedPoints[3], Accuracy);
    else if (controlPointCount() == 1)
        CachedLength =
            Bezier::GetLength(CachedPoints[0], CachedPoints[1], CachedPoints[3], Accuracy);
    else
        CachedLength = engine::Distance(CachedPoints[0], CachedPoints[3]);
    return CachedLength;
}

engine::Quat LaneBezierHandler::GetDirection(float t) const {
    // nearbyint rounds half to even in the default rounding mode: 2.5 -> 2, 3.5 -> 4.
    int n = static_cast<int>(std::nearbyint(engine::Clamp01(t) * 5.0f));
    return CachedDir[std::size_t(std::clamp(n, 0, 5))];
}
