/*
 * Turns wheel slip into tyre forces. A friction curve is reduced to a shape with its peak at 1,
 * and a Tyre scales two such shapes by peak forces worked out from the load. Slips are divided by
 * their peak slip and joined into one length, which is looked up on each curve and shared out by
 * direction. The force and its slope have to be changed together, as the slope is the analytic
 * derivative.
 */
#include "engine/physics/TyreModel.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Below this normalised slip the curve is taken as its tangent (no 0/0).
constexpr float kTinySlip = 1e-6f;

}  // namespace

// sin(C atan(B u)) with B chosen so the peak sits at u = 1 and C so the curve
// settles on asymptoteValue / extremumValue far past it.
float SlipCurveShape::SlidingShare(const WheelFrictionCurve& curve) {
    float sliding = curve.extremumValue > 0 ? curve.asymptoteValue / curve.extremumValue : 0.75f;
    // A share of 1 would make C equal 1 and B the tangent of a right angle, which is unbounded;
    // the upper limit keeps C above 1.
    return std::clamp(sliding, 0.05f, 0.98f);
}

SlipCurveShape::SlipCurveShape(const WheelFrictionCurve& curve) {
    // At u = 1 the sine's argument is pi/2, the peak; far past it the argument nears C * pi/2,
    // whose sine is the sliding share. A share of 0.75 gives C of about 1.46 and B of about 1.85.
    C = 2.0f - 2.0f / kPi * std::asin(SlidingShare(curve));
    B = std::tan(kPi / (2.0f * C));
}

float SlipCurveShape::value(float u) const {
    return std::sin(C * std::atan(B * u));
}

// The derivative of value() by the chain rule: C * B at zero slip, zero at the peak and negative
// beyond it.
float SlipCurveShape::slope(float u) const {
    float bu = B * u;
    return std::cos(C * std::atan(bu)) * C * B / (1.0f + bu * bu);
}

float WheelFrictionCurve::Evaluate(float slip) const {
    // With no slip range to normalise by, the friction is at its peak for every slip, even zero.
    if (extremumSlip <= 0) return peak();
    return peak() * SlipCurveShape(*this).value(std::fabs(slip) / extremumSlip);
}

float EffectiveTyreLoad(float load, float nominalLoad, float sensitivity) {
    if (load <= 0) return 0;
    if (nominalLoad <= 0) return load;
    // With a nominal load of 4000 and a sensitivity of 0.5, a load of 16000 grips like 8000. The
    // clamp keeps the exponent at 0.1 or more, so grip still grows with load.
    return nominalLoad * std::pow(load / nominalLoad, 1.0f - std::clamp(sensitivity, 0.0f, 0.9f));
}

Tyre::Tyre(const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways, float load,
           float nominalLoad, float loadSensitivity)
    : Tyre(forward, sideways, SlipCurveShape(forward), SlipCurveShape(sideways), load, nominalLoad,
           loadSensitivity) {}

// The curves are kept by reference and must outlive the Tyre; the shapes are copied.
Tyre::Tyre(const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways,
           SlipCurveShape forwardShape, SlipCurveShape sidewaysShape, float load, float nominalLoad,
           float loadSensitivity)
    : forward_(forward), sideways_(sideways), shapeX_(forwardShape), shapeY_(sidewaysShape) {
    float grip = EffectiveTyreLoad(load, nominalLoad, loadSensitivity);
    peakX_ = std::max(0.0f, forward.peak() * grip);
    peakY_ = std::max(0.0f, sideways.peak() * grip);
}

TyreForce Tyre::Force(TyreSlip slip) const {
    // A direction without a peak slip contributes no slip and so gets no force.
    float ux = forward_.extremumSlip > 0 ? slip.ratio / forward_.extremumSlip : 0.0f;
    float uy = sideways_.extremumSlip > 0 ? slip.angle / sideways_.extremumSlip : 0.0f;
    float u = std::hypot(ux, uy);
    if (u < kTinySlip) return {peakX_ * shapeX_.slope(0) * ux, -peakY_ * shapeY_.slope(0) * uy};
    // ux / u and uy / u split the curve by direction. With ux = 3 and uy = 4, u is 5, so the
    // longitudinal part gets 0.6 of its curve force and the lateral part 0.8.
    return {peakX_ * shapeX_.value(u) * ux / u, -peakY_ * shapeY_.value(u) * uy / u};
}

float Tyre::LongitudinalForce(TyreSlip slip, float* slopePerRatio) const {
    if (forward_.extremumSlip <= 0) {
        if (slopePerRatio) *slopePerRatio = 0;
        return 0;
    }
    float ux = slip.ratio / forward_.extremumSlip;
    float uy = sideways_.extremumSlip > 0 ? slip.angle / sideways_.extremumSlip : 0.0f;
    float u = std::hypot(ux, uy);
    if (u < kTinySlip) {
        float k = peakX_ * shapeX_.slope(0);
        // Dividing by the peak slip converts a slope per normalised slip into one per slip ratio.
        if (slopePerRatio) *slopePerRatio = k / forward_.extremumSlip;
        return k * ux;
    }
    float f = shapeX_.value(u);
    if (slopePerRatio) {
        // The squared cosines weigh two effects: movement along the curve, and the turning of the
        // combined slip's direction. In pure longitudinal slip cy is 0 and only the curve's slope
        // remains.
        float cx = ux / u, cy = uy / u;
        *slopePerRatio =
            peakX_ / forward_.extremumSlip * (shapeX_.slope(u) * cx * cx + f / u * cy * cy);
    }
    return peakX_ * f * ux / u;
}

// Follows the friction ellipse: a sideways slip at 0.6 of its peak leaves 0.8 of peakX_. The cap
// of 0.75 means at least half always remains.
float Tyre::PeakLongitudinal(float slipAngle) const {
    float uy = sideways_.extremumSlip > 0 ? slipAngle / sideways_.extremumSlip : 0.0f;
    // A tyre sliding sideways still brakes and drives with its sliding grip.
    return peakX_ * std::sqrt(1.0f - std::min(uy * uy, 0.75f));
}

}  // namespace engine
