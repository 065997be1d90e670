#pragma once
// How a tyre grips. Each direction has a slip curve of the magic-formula
// kind: the force rises with slip to a peak, then falls toward the sliding
// value. The two directions are combined through the normalised slip, so a
// tyre that brakes hard has little left for cornering and the force always
// stays inside the friction ellipse. The peak grows less than linearly with
// the load the tyre carries.
namespace engine {

struct WheelFrictionCurve {
    float extremumSlip = 0.1f;     // slip at the peak: slip ratio forward, radians sideways
    float extremumValue = 1.0f;    // friction coefficient at the peak
    float asymptoteValue = 0.75f;  // friction coefficient far past the peak (sliding)
    float stiffness = 1.0f;        // the tyre's grip factor: scales both values

    // Friction coefficient at `slip` (either sign): 0 at no slip, the peak at extremumSlip.
    float Evaluate(float slip) const;
    float peak() const { return extremumValue * stiffness; }
};

// A curve's shape over slip measured in peaks (1 = the peak's slip): 0 at 0, 1 at 1.
struct SlipCurveShape {
    float B = 1, C = 1;
    SlipCurveShape() = default;
    explicit SlipCurveShape(const WheelFrictionCurve& curve);
    // The ratio of sliding to peak friction the shape follows from (it alone sets B and C).
    static float SlidingShare(const WheelFrictionCurve& curve);
    float value(float normalisedSlip) const;
    float slope(float normalisedSlip) const;
};

struct TyreForce {
    float longitudinal = 0;  // N along the wheel's heading
    float lateral = 0;       // N along the wheel's right
};

// Slip of a wheel on the ground: longitudinal slip ratio (> 0 spinning, -1
// locked while moving forward) and slip angle in radians (> 0 when the contact
// moves to the wheel's right).
struct TyreSlip {
    float ratio = 0;
    float angle = 0;
};

// A tyre under one load this step: the curves' shapes and peak forces.
class Tyre {
public:
    Tyre(const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways, float load,
         float nominalLoad, float loadSensitivity);
    // With the curves' shapes worked out already (they change only with the curves).
    Tyre(const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways,
         SlipCurveShape forwardShape, SlipCurveShape sidewaysShape, float load, float nominalLoad,
         float loadSensitivity);

    // The force for a slip; it opposes the slip and stays inside the friction ellipse.
    TyreForce Force(TyreSlip slip) const;
    // Only the longitudinal part and its rate of change with the slip ratio.
    float LongitudinalForce(TyreSlip slip, float* slopePerRatio) const;
    // Largest longitudinal force left while the tyre runs at this slip angle.
    float PeakLongitudinal(float slipAngle) const;
    float peakLongitudinal() const { return peakX_; }
    float peakLateral() const { return peakY_; }

private:
    const WheelFrictionCurve& forward_;
    const WheelFrictionCurve& sideways_;
    SlipCurveShape shapeX_, shapeY_;
    float peakX_ = 0, peakY_ = 0;  // N
};

// The load a tyre grips with: `load` itself at nominalLoad, growing as
// load^(1 - sensitivity) around it.
float EffectiveTyreLoad(float load, float nominalLoad, float sensitivity);

}  // namespace engine
