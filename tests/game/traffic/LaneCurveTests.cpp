/*
 * Checks a lane's geometry: which curve its inner points select, how its length is sampled and
 * cached, and how a stored rotation is picked for a position along it. Lanes are built in code and
 * woken by hand, without a scene. Some tests then write into the handler's caches, because that is
 * how a stored value can be told from one worked out afresh.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/traffic/Bezier.h"
#include "game/traffic/LaneBezierHandler.h"

using engine::Vec3;

namespace {

LaneBezierHandler Curve(std::vector<Vec3> inner, Vec3 end = {0, 0, 100}) {
    LaneBezierHandler c;
    c.StartPoint = {0, 0, 0};
    c.EndPoint = end;
    c.BezierPoints = std::move(inner);
    // Called last, since the points have to be in place before the handler prepares its cached
    // data from them.
    c.Awake();
    return c;
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

struct ShapeCase {
    const char* name;
    std::vector<Vec3> inner;
    Vec3 midpoint;  // the point at t = 0.5
};

class LaneShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LaneShapeTest, TheControlPointsPickTheCurve) {
    const ShapeCase& c = GetParam();
    LaneBezierHandler lane = Curve(c.inner);
    ExpectNear(lane.GetPosition(0.5f, true), c.midpoint);
    // With false the inner points are left out, so even a bent lane gives the middle of the
    // straight line between its ends.
    ExpectNear(lane.GetPosition(0.5f, false), {0, 0, 50});
    ExpectNear(lane.GetPosition(0, true), {0, 0, 0});
    ExpectNear(lane.GetPosition(1, true), {0, 0, 100});
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, LaneShapeTest,
    ::testing::Values(
        ShapeCase{"NoneIsStraight", {}, {0, 0, 50}},
        // Quadratic: 0.25 p0 + 0.5 p1 + 0.25 p2.
        ShapeCase{"OneIsQuadratic", {{40, 0, 50}}, {20, 0, 50}},
        // Cubic: 0.125 p0 + 0.375 p1 + 0.375 p2 + 0.125 p3.
        ShapeCase{"TwoIsCubic", {{40, 0, 30}, {40, 0, 70}}, {30, 0, 50}},
        ShapeCase{"AThirdIsIgnored", {{40, 0, 30}, {40, 0, 70}, {-500, 0, 0}}, {30, 0, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaneLength, ACurveIsMeasuredOneSampleShortOfItsEnd) {
    // Evenly spaced control points on a line: the curve runs at constant speed,
    // so the samples at 0, 0.1, ..., 0.9 span 90 of its 100 m.
    LaneBezierHandler cubic = Curve({{0, 0, 100.0f / 3}, {0, 0, 200.0f / 3}});
    EXPECT_NEAR(cubic.GetLength(10, false), 90.0f, 1e-3f);
    LaneBezierHandler quadratic = Curve({{0, 0, 50}});
    EXPECT_NEAR(quadratic.GetLength(10, false), 90.0f, 1e-3f);
    LaneBezierHandler straight = Curve({});
    // Without inner points the length is the plain distance between the ends, so no last piece is
    // missing.
    EXPECT_NEAR(straight.GetLength(10, false), 100.0f, 1e-3f);
}

TEST(LaneLength, IsCachedUntilRegenerated) {
    LaneBezierHandler lane = Curve({{0, 0, 100.0f / 3}, {0, 0, 200.0f / 3}});
    EXPECT_NEAR(lane.GetLength(10, false), 90.0f, 1e-3f);
    // Index 3 is the cubic's end point. Moving it to 1000 m changes the curve but not the stored
    // length, so 90 is returned until the true argument asks for a new measurement.
    lane.CachedPoints[3] = {0, 0, 1000};  // the lane moved, the cache did not
    EXPECT_NEAR(lane.GetLength(10, false), 90.0f, 1e-3f);
    EXPECT_GT(lane.GetLength(10, true), 500.0f);
}

TEST(LaneLength, AnAccuracyOfOneOrLessIsAnErrorAndZero) {
    // A single sample leaves no piece to measure, so one is refused just like zero and negative
    // numbers.
    for (int accuracy : {1, 0, -3}) {
        engine::LogCapture log;
        EXPECT_EQ(Bezier::GetLength({0, 0, 0}, {0, 0, 5}, {0, 0, 10}, accuracy), 0.0f);
        EXPECT_TRUE(log.contains("GetLength accuracy must be higher than 1!")) << accuracy;
    }
}

struct DirectionCase {
    float t;
    int stored;
};

class LaneDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(LaneDirectionTest, RoundsToTheNearestStoredRotationHalvesToEven) {
    LaneBezierHandler lane = Curve({});
    // Six rotations 10 degrees apart, so the yaw that comes back names the slot it was read from.
    for (int i = 0; i < 6; ++i)
        lane.CachedDir[std::size_t(i)] = engine::Quat::Euler(0, 10.0f * float(i), 0);
    const DirectionCase& c = GetParam();
    EXPECT_NEAR(lane.GetDirection(c.t).eulerAngles().y, 10.0f * float(c.stored), 0.01f)
        << "t = " << c.t;
}

// The slot is t * 5 rounded: 0.1 gives 0.5 and goes to 0, 0.3 gives 1.5 and goes to 2, 0.5 gives
// 2.5 and goes to 2 again. Values outside 0 to 1 take the first or last slot.
INSTANTIATE_TEST_SUITE_P(Lanes, LaneDirectionTest,
                         ::testing::Values(DirectionCase{0.0f, 0}, DirectionCase{0.1f, 0},
                                           DirectionCase{0.3f, 2}, DirectionCase{0.5f, 2},
                                           DirectionCase{0.7f, 4}, DirectionCase{0.9f, 4},
                                           DirectionCase{1.0f, 5}, DirectionCase{-2.0f, 0},
                                           DirectionCase{3.0f, 5}));
