#pragma once
// `citydrive --vehicle-test hover`: the hover car on the cars' test strip,
// measured the way a car is (0-100 km/h, top speed, 60-0 km/h, how much a
// full-lock turn changes between physics steps of 0.02 and 0.01 s, the
// longest flight off the ramp, jumping at its lip), plus the height it floats
// at when left alone. It has no wheels, gears or engine revolutions: those
// figures read "no" and 0.
#include <string>

#include "content/cars/VehicleTest.h"

namespace content {

struct HoverTestResult {
    VehicleTestResult figures;
    float hoverHeight = 0;  // m from the probes to the ground at rest
};

HoverTestResult MeasureHover();
std::string FormatHoverTest(const HoverTestResult& r);
int RunHoverTestCommand();

}  // namespace content
