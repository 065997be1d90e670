/*
 * Checks the engine's rotation maths and its random ranges through their results, with no world
 * needed. Rotations are judged by what they do, either by the angle between two of them or by
 * where they send the forward vector. The random test seeds the generator first, so each run draws
 * the same numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(MathTest, EulerRoundTrips) {
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{350, 45, 5}}) {
        Vec3 back = Quat::Euler(e).eulerAngles();
        Quat a = Quat::Euler(e), b = Quat::Euler(back);
        // Different Euler triples can describe one rotation, so the rotations are compared and not
        // the angles.
        EXPECT_LT(Angle(a, b), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 f = Quat::Euler(0, 90, 0) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5) << "turning right by 90 degrees faces +X";
}

TEST(MathTest, LookRotationFacesTheTarget) {
    Quat q = Quat::LookRotation({1, 0, 1});
    Vec3 f = q * Vec3::forward();
    // The direction (1, 0, 1) has length 1.4142, so each part of the unit vector is 1 / 1.4142 =
    // 0.7071.
    EXPECT_NEAR(f.x, 0.7071f, 1e-4);
    EXPECT_NEAR(f.z, 0.7071f, 1e-4);
}

TEST(RandomTest, IntRangesExcludeTheMaxFloatRangesIncludeIt) {
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        sawMin |= v == 0;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    int a = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), a) << "seeding repeats the sequence";
}
