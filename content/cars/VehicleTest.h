#pragma once
// Drives a car on a flat test strip with a ramp, headless, and measures how
// it feels: 0-100 km/h time, top speed and the revolutions there, the gears,
// whether a handbrake turn at 60 km/h slides the rear wheels, how far it
// brakes from 60 km/h, how much the handbrake turn changes between physics
// steps of 0.02 and 0.01 s, and the longest flight off the ramp at 100 km/h.
#include <string>

namespace content {

struct VehicleTestResult {
    int car = 0;
    float zeroToHundred = -1;  // s; -1 when 100 km/h was never reached
    float topSpeed = 0;        // km/h
    bool handbrakeDrift = false;
    float airborne = 0;  // s, the longest time with no wheel on the ground
    float rpmAtTop = 0;
    int gears = 0;
    float brakingDistance = 0;   // m from 60 km/h to a stop
    float stepIndependence = 0;  // %, the larger of the yaw and speed differences
    bool stayedUpright = true;   // through every run
};

// A handbrake turn from 60 km/h: full lock and handbrake for 1.5 s.
struct HandbrakeTurn {
    float yaw = 0;    // degrees turned
    float speed = 0;  // km/h over the ground at the end
    bool rearDrift = false;
    bool upright = true;
};
HandbrakeTurn TurnWithHandbrake(int car, float physicsStep);
// The larger of the yaw and speed differences of two turns, in per cent.
float StepDifference(const HandbrakeTurn& a, const HandbrakeTurn& b);

// The strip the test drives on, for other vehicles' tests: flat along +z,
// a take-off ramp on the lane at x = `lane` from z = `start`.
struct TestRamp {
    float stripLength, lane, start, length;
};
void BuildTestStrip();
TestRamp TestStripRamp();

VehicleTestResult MeasureVehicle(int car);
std::string FormatVehicleTest(const VehicleTestResult& r);
// The `citydrive --vehicle-test [car]` command: prints the line, returns the exit code.
int RunVehicleTestCommand(int car);

}  // namespace content
