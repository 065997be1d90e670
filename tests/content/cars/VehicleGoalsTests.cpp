#include <gtest/gtest.h>

#include "content/cars/CarSpec.h"
#include "content/cars/VehicleTest.h"

// Every player car meets the driving goals on the vehicle test strip. Each
// car is its own test, so they run side by side.
class VehicleGoalsTest : public ::testing::TestWithParam<int> {};

TEST_P(VehicleGoalsTest, MeetsTheDrivingGoals) {
    int car = GetParam();
    content::VehicleTestResult r = content::MeasureVehicle(car);
    SCOPED_TRACE(content::FormatVehicleTest(r));
    EXPECT_GE(r.zeroToHundred, 4.0f);
    EXPECT_LE(r.zeroToHundred, 7.0f);
    EXPECT_GE(r.topSpeed, 180.0f);
    EXPECT_LE(r.topSpeed, 260.0f);
    // Drag and rolling resistance hold the car below the redline: no limiter sets its top.
    EXPECT_LT(r.rpmAtTop, content::PlayerCarSpec(car).redlineRpm * 0.97f);
    EXPECT_GE(r.brakingDistance, 12.0f);
    EXPECT_LE(r.brakingDistance, 20.0f);
    EXPECT_LE(r.stepIndependence, 5.0f);
    EXPECT_TRUE(r.handbrakeDrift);
    EXPECT_TRUE(r.stayedUpright);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, VehicleGoalsTest, ::testing::Range(0, content::kPlayerCarCount));
