/*
 * Measures how a player car drives: acceleration and top speed, braking, a handbrake turn and a
 * run over the ramp. Each run gets a fresh world, so none inherits speed or pose from the one
 * before. MeasureVehicle hands one result through the tests; each fills in its own fields and may
 * turn stayedUpright to false but never back to true. RunVehicleTestCommand checks the car number,
 * prints the result as one line and returns the exit status.
 */
#include "content/cars/VehicleTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/cars/CarResources.h"
#include "content/cars/CarSpec.h"
#include "content/cars/StripRun.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace content {

using engine::GameObject;
using engine::RCC_CarControllerV3;
using engine::Vec3;

namespace {

constexpr float kStep = 0.02f;
constexpr float kStripLength = 5000;
constexpr float kRampLane = 12, kRampStart = 700, kRampAngle = 10, kRampLength = 10;

void StaticBox(Vec3 center, Vec3 size, engine::Quat rotation = {}) {
    GameObject* go = GameObject::Create("strip");
    go->transform().SetPositionAndRotation(center, rotation);
    go->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) { b.size = size; });
}

}  // namespace

// A straight strip along +z with a take-off ramp on its right-hand lane.
void BuildTestStrip() {
    // The box reaches from z -50 to 4950 with its top at y 0, so a car placed at z 0 has ground
    // behind it.
    StaticBox({0, -0.5f, kStripLength * 0.5f - 50}, {60, 1, kStripLength});
    const float thickness = 1.0f;
    float a = kRampAngle * engine::kDeg2Rad;
    // The box's top face starts at ground level at kRampStart and climbs.
    Vec3 topMid{kRampLane, std::sin(a) * kRampLength * 0.5f,
                kRampStart + std::cos(a) * kRampLength * 0.5f};
    // Unit vector at right angles to the slope, pointing into the box: about (0, -0.98, 0.17) at
    // 10 degrees. Going half the thickness along it from the middle of the top face gives the
    // box's centre, which keeps the lower edge of that face level with the ground.
    Vec3 down{0, -std::cos(a), std::sin(a)};
    StaticBox(topMid + down * (thickness * 0.5f), {8, thickness, kRampLength},
              engine::Quat::Euler(-kRampAngle, 0, 0));
}

TestRamp TestStripRamp() {
    return {kStripLength, kRampLane, kRampStart, kRampLength};
}

namespace {

class Run : public StripRun {
public:
    Run(int car, float lane, float step = kStep) : StripRun(lane, step) {
        // Must come before Instantiate, which looks the car up by its registered name.
        RegisterCarResources(world());
        std::string name = "car" + std::to_string(car);
        GameObject* go = world().Instantiate(name, {lane, 0.45f, 0}, {});
        car_ = go->GetComponent<RCC_CarControllerV3>();
        Follow(car_->transform(), *go->GetComponent<engine::Rigidbody>());
        // Steps the world directly and not through the run's own Frame, so the second of settling
        // adds nothing to time or turning.
        for (float t = 0; t < 1.0f; t += step) world().Frame();  // onto the springs
    }

    RCC_CarControllerV3& car() { return *car_; }
    // One frame with lane keeping: steer back toward the lane and along +z.
    void Drive(float gas, float brake = 0, bool keepLane = true) {
        if (keepLane) car_->steerInput = laneSteer();
        car_->gasInput = gas;
        car_->brakeInput = brake;
        Frame();
    }
    // The limit is held against the run's clock, not the start of this call, and a car that cannot
    // reach kmh is simply left at the speed it has.
    void AccelerateTo(float kmh, float limit = 30) {
        while (car_->speed < kmh && time() < limit) Drive(1);
    }

private:
    RCC_CarControllerV3* car_ = nullptr;
};

void MeasureAcceleration(int car, VehicleTestResult& r) {
    Run run(car, -12);
    r.gears = run.car().gearCount();
    // At the top the car gains less than a tenth of a km/h in ten seconds.
    float best = 0, gainedAt = 0, lastGainSpeed = 0;
    // Ends at z 4800, with 150 m of strip still ahead of the car.
    while (run.time() < 150 && run.car().transform().position().z < kStripLength - 200) {
        run.Drive(1);
        float v = run.car().speed;
        // A negative value means not reached yet, so only the first crossing of 100 is kept;
        // FormatVehicleTest prints "never" if it is still negative at the end.
        if (r.zeroToHundred < 0 && v >= 100) r.zeroToHundred = run.time();
        if (v > best) {
            best = v;
            r.rpmAtTop = run.car().engineRPM;
        }
        // The mark moves only after a gain of 0.1 km/h, so slow creeping still adds up to a gain,
        // while small jitter around the top speed does not restart the ten seconds.
        if (v > lastGainSpeed + 0.1f) lastGainSpeed = v, gainedAt = run.time();
        if (run.time() - gainedAt > 10) break;
    }
    r.topSpeed = best;
    r.stayedUpright = r.stayedUpright && run.upright();
}

void MeasureBraking(int car, VehicleTestResult& r) {
    Run run(car, 12);
    // Goes a little over 60 and then coasts down, so braking starts from close to 60 with the
    // throttle already released.
    run.AccelerateTo(62);
    while (run.car().speed > 60) run.Drive(0);
    Vec3 from = run.car().transform().position();
    // Below 0.5 km/h counts as stopped, and ten seconds is the most a car gets.
    for (float t = 0; t < 10 && run.car().speed > 0.5f; t += kStep) run.Drive(0, 1);
    Vec3 to = run.car().transform().position();
    r.brakingDistance = std::hypot(to.x - from.x, to.z - from.z);
    r.stayedUpright = r.stayedUpright && run.upright();
}

}  // namespace

HandbrakeTurn TurnWithHandbrake(int car, float step) {
    Run run(car, 0, step);
    run.AccelerateTo(60);
    float startTurned = run.turned();
    HandbrakeTurn turn;
    auto& c = run.car();
    // Stopping half a step early keeps rounding from adding a frame: 75 frames at 0.02 and 150 at
    // 0.01, both 1.5 s, so the two turns can be compared.
    for (float t = 0; t < 1.5f - step * 0.5f; t += step) {
        c.handbrakeInput = 1;
        c.steerInput = 1;
        // Lane keeping must be off here, or Drive would overwrite the full steering lock set
        // above.
        run.Drive(0, 0, false);
        if (c.RearLeftWheelCollider->drift && c.RearRightWheelCollider->drift)
            turn.rearDrift = true;
    }
    turn.yaw = run.turned() - startTurned;
    turn.speed = run.groundSpeed();
    c.handbrakeInput = 0;
    // Yaw and speed are already stored; these two seconds of braking only give a late roll-over
    // time to show in upright.
    for (float t = 0; t < 2; t += step) run.Drive(0, 1, false);
    turn.upright = run.upright();
    return turn;
}

namespace {

void MeasureHandbrake(int car, VehicleTestResult& r) {
    HandbrakeTurn coarse = TurnWithHandbrake(car, 0.02f);
    HandbrakeTurn fine = TurnWithHandbrake(car, 0.01f);
    r.handbrakeDrift = coarse.rearDrift;
    r.stepIndependence = StepDifference(coarse, fine);
    r.stayedUpright = r.stayedUpright && coarse.upright && fine.upright;
}

void MeasureRamp(int car, VehicleTestResult& r) {
    Run run(car, kRampLane);
    float air = 0;
    while (run.time() < 60) {
        float z = run.car().transform().position().z;
        if (z > kRampStart + kRampLength + 200) break;
        float gas = run.car().speed < 100 ? 1.0f : 0.0f;
        bool onRamp = z > kRampStart - 2 && z < kRampStart + kRampLength;
        run.Drive(gas, 0, !onRamp);
        bool pastRamp = z > kRampStart;
        if (pastRamp && run.car().groundedAll) {
            air += kStep;
            r.airborne = std::max(r.airborne, air);
        } else {
            air = 0;
        }
    }
    r.stayedUpright = r.stayedUpright && run.upright();
}

}  // namespace

float StepDifference(const HandbrakeTurn& a, const HandbrakeTurn& b) {
    auto apart = [](float x, float y) {
        // Difference in percent of the larger value: 90 against 100 gives 10. The floor of 0.001
        // avoids dividing by zero when both are 0.
        return std::fabs(x - y) / std::max({std::fabs(x), std::fabs(y), 1e-3f}) * 100;
    };
    return std::max(apart(a.yaw, b.yaw), apart(a.speed, b.speed));
}

VehicleTestResult MeasureVehicle(int car) {
    VehicleTestResult r;
    r.car = car;
    MeasureAcceleration(car, r);
    MeasureBraking(car, r);
    MeasureHandbrake(car, r);
    MeasureRamp(car, r);
    return r;
}

std::string FormatVehicleTest(const VehicleTestResult& r) {
    char line[320];
    char accel[32];
    if (r.zeroToHundred < 0)
        std::snprintf(accel, sizeof accel, "never");
    else
        std::snprintf(accel, sizeof accel, "%.1f", r.zeroToHundred);
    std::snprintf(line, sizeof line,
                  "vehicle-test car %d: 0-100 km/h %s s, top %.0f km/h, handbrake drift %s, "
                  "airborne %.2f s, rpm at top %.0f, gears %d, 60-0 km/h %.1f m, "
                  "step-independence %.1f %%",
                  r.car, accel, r.topSpeed, r.handbrakeDrift ? "yes" : "no", r.airborne, r.rpmAtTop,
                  r.gears, r.brakingDistance, r.stepIndependence);
    std::string out = line;
    if (!r.stayedUpright) out += ", rolled over";
    return out;
}

int RunVehicleTestCommand(int car) {
    // Checked here because PlayerCarSpec would clamp a bad number. The status is 2 for no such
    // car, 1 for a roll-over and 0 otherwise.
    if (car < 0 || car >= kPlayerCarCount) {
        std::fprintf(stderr, "vehicle-test: no car %d (cars are 0 to %d)\n", car,
                     kPlayerCarCount - 1);
        return 2;
    }
    VehicleTestResult r = MeasureVehicle(car);
    std::printf("%s\n", FormatVehicleTest(r).c_str());
    return r.stayedUpright ? 0 : 1;
}

}  // namespace content
