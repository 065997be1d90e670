#pragma once
// Bernstein forms of quadratic and cubic Bezier curves, t clamped to 0..1.
#include "engine/core/Math.h"

class Bezier {
public:
    static engine::Vec3 GetPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);
    static engine::Vec3 GetPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                                 float t);
    static engine::Vec3 GetFirstDerivative(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                           float t);
    static engine::Vec3 GetFirstDerivative(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                           engine::Vec3 p3, float t);
    // Sum of the chords between samples at t = i / Accuracy for i = 0 .. Accuracy - 1
    // (the last sample sits one step short of the end); 0 with an error logged for an
    // Accuracy of 1 or less. Three points make a quadratic curve, four a cubic one.
    static float GetLength(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, int Accuracy);
    static float GetLength(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                           int Accuracy);
};
