/*
 * Checks the lane curve functions on small lanes whose answers can be worked out by hand. Lane
 * builds each one from two ends and optional inner points, and the tests ask it for points, a
 * sampled length and stored rotations.
 */
#include <gtest/gtest.h>

#include "content/city/LaneCurve.h"

namespace {

using city::LaneLevelData;
using engine::Vec3;

LaneLevelData Lane(Vec3 a, Vec3 b, std::vector<Vec3> inner = {}) {
    LaneLevelData lane;
    lane.StartLane = a;
    lane.EndLane = b;
    lane.BezierPoints = std::move(inner);
    return lane;
}

TEST(LaneCurve, PointFollowsTheNumberOfInnerPoints) {
    // Straight, quadratic through (5, 0, 10), cubic; extra points past two are ignored.
    LaneLevelData straight = Lane({0, 0, 0}, {10, 0, 0});
    LaneLevelData quad = Lane({0, 0, 0}, {10, 0, 0}, {{5, 0, 10}});
    LaneLevelData cubic = Lane({0, 0, 0}, {10, 0, 0}, {{0, 0, 10}, {10, 0, 10}});
    LaneLevelData extra = Lane({0, 0, 0}, {10, 0, 0}, {{0, 0, 10}, {10, 0, 10}, {99, 0, 99}});
    EXPECT_EQ(city::LanePoint(straight, 0.5f), (Vec3{5, 0, 0}));
    // Halfway, a quadratic weighs start, inner point and end by 1/4, 1/2 and 1/4, so z is 10 / 2 =
    // 5.
    EXPECT_EQ(city::LanePoint(quad, 0.5f), (Vec3{5, 0, 5}));
    // The cubic weights are 1/8, 3/8, 3/8 and 1/8, so z is 3.75 + 3.75 = 7.5.
    EXPECT_EQ(city::LanePoint(cubic, 0.5f), (Vec3{5, 0, 7.5f}));
    EXPECT_EQ(city::LanePoint(extra, 0.5f), city::LanePoint(cubic, 0.5f));
    EXPECT_EQ(city::LanePoint(cubic, -1), (Vec3{0, 0, 0}));  // t is clamped
    EXPECT_EQ(city::LanePoint(cubic, 2), (Vec3{10, 0, 0}));
}

TEST(LaneCurve, LengthStopsAtTheLastSampleBeforeTheEnd) {
    LaneLevelData straight = Lane({0, 0, 0}, {10, 0, 0});
    EXPECT_FLOAT_EQ(city::LaneLength(straight, 10), 9);  // samples 0 .. 0.9
    // One sample sits at the start and has no second one to measure to.
    EXPECT_FLOAT_EQ(city::LaneLength(straight, 1), 0);
    EXPECT_FLOAT_EQ(city::LaneLength(Lane({1, 0, 1}, {1, 0, 1}), 10), 0);
}

TEST(LaneCurve, StoredRotationsFaceAlongTheCurve) {
    LaneLevelData turn = Lane({0, 0, 0}, {10, 0, 10}, {{0, 0, 10}});
    city::StoreLaneRotations(turn);
    Vec3 first = turn.CachedDir[0] * Vec3::forward();
    // Index 5 is read as the end of the curve.
    Vec3 last = turn.CachedDir[5] * Vec3::forward();
    EXPECT_NEAR(first.z, 1, 1e-4f);  // leaves heading +z
    EXPECT_NEAR(last.x, 1, 1e-4f);   // arrives heading +x
}

}  // namespace
