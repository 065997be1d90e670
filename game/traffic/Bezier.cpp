/*
 * Evaluates points, tangents and approximate lengths of curves given by three or four points. The
 * functions keep no state; both GetLength overloads hand their GetPoint to one shared sampler,
 * which adds up straight chords.
 */
#include "game/traffic/Bezier.h"

#include "engine/core/Log.h"

using engine::Vec3;

Vec3 Bezier::GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    t = engine::Clamp01(t);
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

Vec3 Bezier::GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    t = engine::Clamp01(t);
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// The result is not normalised: its length is the distance covered per unit of t, so callers
// wanting a direction must normalise it.
Vec3 Bezier::GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    t = engine::Clamp01(t);
    return (p1 - p0) * (2 * (1 - t)) + (p2 - p1) * (2 * t);
}

Vec3 Bezier::GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    t = engine::Clamp01(t);
    const float u = 1 - t;
    return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

namespace {

template <class PointAt>
float SampledLength(int accuracy, PointAt pointAt) {
    // With one sample there is no chord to add, so the sampler needs at least two.
    if (accuracy <= 1) {
        engine::Debug::LogError("GetLength accuracy must be higher than 1!");
        return 0;
    }
    float length = 0;
    Vec3 last = pointAt(0.0f);
    for (int i = 1; i < accuracy; ++i) {
        // For an evenly spaced straight curve 10 long, Accuracy 5 samples up to t = 0.8 and
        // returns 8.
        Vec3 p = pointAt(float(i) / float(accuracy));
        length += engine::Distance(last, p);
        last = p;
    }
    return length;
}

}  // namespace

float Bezier::GetLength(Vec3 p0, Vec3 p1, Vec3 p2, int Accuracy) {
    return SampledLength(Accuracy, [&](float t) { return GetPoint(p0, p1, p2, t); });
}

float Bezier::GetLength(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, int Accuracy) {
    return SampledLength(Accuracy, [&](float t) { return GetPoint(p0, p1, p2, p3, t); });
}
