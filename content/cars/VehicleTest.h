#pragma once
// Drives a car on a flat test strip with a ramp, headless, and measures how
// it feels: 0-100 km/h time, top speed, whether a handbrake turn at 60 km/h
// slides the rear wheels, and the longest flight off the ramp at 100 km/h.
#include <string>

namespace content {

struct VehicleTestResult {
    int car = 0;
    float zeroToHundred = -1;  // s; -1 when 100 km/h was never reached
    float topSpeed = 0;        // km/h
    bool handbrakeDrift = false;
    float airborne = 0;         // s, the longest time with no wheel on the ground
    bool stayedUpright = true;  // through every run
};

VehicleTestResult MeasureVehicle(int car);
std::string FormatVehicleTest(const VehicleTestResult& r);
// The `citydrive --vehicle-test [car]` command: prints the line, returns the exit code.
int RunVehicleTestCommand(int car);

}  // namespace content
