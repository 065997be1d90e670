#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/TyreModel.h"

using namespace engine;

namespace {

const WheelFrictionCurve kForward{0.1f, 1.0f, 0.75f, 1.0f};
const WheelFrictionCurve kSideways{0.15f, 1.0f, 0.85f, 1.0f};

// How much of the friction ellipse a force uses: 1 on its edge.
float EllipseUse(const Tyre& tyre, TyreForce f) {
    return std::hypot(f.longitudinal / tyre.peakLongitudinal(), f.lateral / tyre.peakLateral());
}

}  // namespace

TEST(TyreCurveTest, PeaksAtItsSlipThenSettlesOnTheSlidingValue) {
    struct Case {
        float slip, atLeast, atMost;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},     // no slip, no force
        {0.05f, 0.6f, 0.95f},   // on the way up
        {0.1f, 1.0f, 1.0f},     // the peak
        {-0.1f, 1.0f, 1.0f},    // either sign
        {0.3f, 0.8f, 0.99f},    // past the peak, falling
        {20.0f, 0.75f, 0.77f},  // far past: sliding
    };
    for (const Case& c : cases) {
        float v = kForward.Evaluate(c.slip);
        EXPECT_GE(v, c.atLeast - 1e-4f) << c.slip;
        EXPECT_LE(v, c.atMost + 1e-4f) << c.slip;
    }
    // Past the peak the curve only falls.
    for (float s = 0.1f; s < 2; s += 0.05f)
        EXPECT_GE(kForward.Evaluate(s), kForward.Evaluate(s + 0.05f)) << s;
    WheelFrictionCurve grippy = kForward;
    grippy.stiffness = 2;
    EXPECT_FLOAT_EQ(grippy.Evaluate(0.1f), 2.0f);
}

TEST(TyreTest, CombinedSlipStaysInsideTheFrictionEllipse) {
    Tyre tyre(kForward, kSideways, 4000, 4000, 0.15f);
    const TyreSlip slips[] = {{0.05f, 0.05f}, {0.1f, 0.15f}, {-1, 0.3f}, {0.5f, -0.2f},
                              {-0.08f, 0},    {0, -0.12f},   {3, 1.2f},  {-1, -1.5f}};
    for (TyreSlip s : slips) {
        TyreForce f = tyre.Force(s);
        EXPECT_LE(EllipseUse(tyre, f), 1.0f + 1e-4f) << s.ratio << " " << s.angle;
        // The force works against the slip.
        EXPECT_GE(f.longitudinal * s.ratio, 0.0f);
        EXPECT_LE(f.lateral * s.angle, 0.0f);
    }
    // Braking hard leaves little for cornering: a locked tyre slides, it does not steer.
    float cornering = std::fabs(tyre.Force({0, 0.15f}).lateral);
    float lockedCornering = std::fabs(tyre.Force({-1, 0.15f}).lateral);
    EXPECT_LT(lockedCornering, cornering * 0.3f);
}

TEST(TyreTest, GripGrowsLessThanTheLoad) {
    const float nominal = 3500;
    Tyre light(kForward, kSideways, nominal, nominal, 0.15f);
    Tyre heavy(kForward, kSideways, 2 * nominal, nominal, 0.15f);
    EXPECT_NEAR(light.peakLongitudinal(), nominal, 1.0f);
    EXPECT_GT(heavy.peakLongitudinal(), light.peakLongitudinal() * 1.5f);
    EXPECT_LT(heavy.peakLongitudinal(), light.peakLongitudinal() * 1.95f);
    EXPECT_FLOAT_EQ(EffectiveTyreLoad(0, nominal, 0.15f), 0.0f);
}

TEST(TyreTest, LongitudinalSlopeMatchesTheCurve) {
    // The wheel's spin solver steps along this slope; a wrong one makes it hunt.
    Tyre tyre(kForward, kSideways, 4000, 4000, 0.15f);
    for (TyreSlip s : {TyreSlip{0.02f, 0}, TyreSlip{0.2f, 0.1f}, TyreSlip{-0.5f, -0.05f}}) {
        float slope = 0;
        tyre.LongitudinalForce(s, &slope);
        float h = 1e-3f;
        float ahead = tyre.LongitudinalForce({s.ratio + h, s.angle}, nullptr);
        float behind = tyre.LongitudinalForce({s.ratio - h, s.angle}, nullptr);
        EXPECT_NEAR(slope, (ahead - behind) / (2 * h), std::fabs(slope) * 0.02f + 20) << s.ratio;
    }
}
