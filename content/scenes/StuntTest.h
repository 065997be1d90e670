#pragma once
// citydrive --stunt-test [CAR]: the real drive (its scene builders) on a
// straight strip with a district-sized ramp; the car takes the ramp at speed,
// a swipe down turns it over in the air, and the line says what the trick
// scorer and the flight bonus made of the jump.
#include <string>

namespace scenes {

struct StuntTestResult {
    int car = 0;
    std::string tricks;  // as the labels name them, comma-separated
    float airtime = 0;   // s of game time with no wheel on the ground
    int coins = 0;       // the saved balance's growth
    bool landed = false;
    bool upright = false;  // on its wheels once it has settled after the landing
};

// `swipe` false: the same jump with no swipe, the car left to fly as it took off.
StuntTestResult RunStuntTest(int car, bool swipe = true);
std::string FormatStuntTest(const StuntTestResult& r);
// Prints the line; exit status 0 when the jump made a trick and the car came
// down on its wheels.
int RunStuntTestCommand(int car);

}  // namespace scenes
