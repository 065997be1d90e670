// `citydrive --vehicle-test hover`: the hover car on the cars' test strip
// floats, reaches 100 km/h, stays upright, flies off the ramp with its jump,
// and the line reads like a car's with its hover height added.
#include <gtest/gtest.h>

#include "content/vehicles/HoverTest.h"

namespace {

TEST(HoverTestCommand, TheHoverCarFloatsDrivesAndJumpsOnTheStrip) {
    content::HoverTestResult r = content::MeasureHover();
    EXPECT_TRUE(r.figures.stayedUpright);
    EXPECT_GT(r.hoverHeight, 0.5f);
    EXPECT_LT(r.hoverHeight, 2.0f) << "below its hover height, where lift meets weight";
    EXPECT_GT(r.figures.zeroToHundred, 0) << "it reaches 100 km/h";
    EXPECT_GT(r.figures.topSpeed, 100);
    EXPECT_GT(r.figures.brakingDistance, 0);
    EXPECT_GT(r.figures.airborne, 0)
        << "the jump at the ramp's lip takes every probe off the ground";
}

TEST(HoverTestCommand, TheLineIsTheCarsNamedForTheHoverCarWithItsHeight) {
    content::HoverTestResult r;
    r.figures.zeroToHundred = 3.1f;
    r.figures.topSpeed = 172;
    r.figures.airborne = 0.36f;
    r.figures.brakingDistance = 10.1f;
    r.figures.stepIndependence = 7.1f;
    r.hoverHeight = 1.45f;
    EXPECT_EQ(content::FormatHoverTest(r),
              "vehicle-test hover: 0-100 km/h 3.1 s, top 172 km/h, handbrake drift no, airborne "
              "0.36 s, rpm at top 0, gears 0, 60-0 km/h 10.1 m, step-independence 7.1 %, hover "
              "height 1.45 m");
}

}  // namespace
