#include "content/cars/VehicleTest.h"

#include <cmath>
#include <cstdio>

#include "content/cars/CarResources.h"
#include "content/cars/CarSpec.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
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

// A straight strip along +z with a take-off ramp on its right-hand lane.
void BuildStrip() {
    StaticBox({0, -0.5f, kStripLength * 0.5f - 50}, {60, 1, kStripLength});
    const float thickness = 1.0f;
    float a = kRampAngle * engine::kDeg2Rad;
    // The box's top face starts at ground level at kRampStart and climbs.
    Vec3 topMid{kRampLane, std::sin(a) * kRampLength * 0.5f,
                kRampStart + std::cos(a) * kRampLength * 0.5f};
    Vec3 down{0, -std::cos(a), std::sin(a)};
    StaticBox(topMid + down * (thickness * 0.5f), {8, thickness, kRampLength},
              engine::Quat::Euler(-kRampAngle, 0, 0));
}

class Run {
public:
    Run(int car, float lane) {
        world_.setFixedFrameTime(kStep);
        world_.AddSystem<engine::PhysicsWorld>();
        RegisterCarResources(world_);
        BuildStrip();
        std::string name = "car" + std::to_string(car);
        GameObject* go = world_.Instantiate(name, {lane, 0.45f, 0}, {});
        car_ = go->GetComponent<RCC_CarControllerV3>();
        lane_ = lane;
        for (int i = 0; i < 50; ++i) world_.Frame();  // settle on the springs
    }

    RCC_CarControllerV3& car() { return *car_; }
    // One frame with lane keeping: steer back toward the lane and along +z.
    void Drive(float gas, float brake = 0, bool keepLane = true) {
        if (keepLane) {
            Vec3 fwd = car_->transform().forward();
            float heading = std::atan2(fwd.x, fwd.z);
            float offset = car_->transform().position().x - lane_;
            car_->steerInput = engine::Clamp(-offset * 0.08f - heading * 2.0f, -1, 1);
        }
        car_->gasInput = gas;
        car_->brakeInput = brake;
        world_.Frame();
        time_ += kStep;
        if (car_->transform().up().y < 0.5f) upright_ = false;
    }
    float time() const { return time_; }
    bool upright() const { return upright_; }

private:
    engine::World world_;
    RCC_CarControllerV3* car_ = nullptr;
    float lane_ = 0;
    float time_ = 0;
    bool upright_ = true;
};

void MeasureAcceleration(int car, VehicleTestResult& r) {
    Run run(car, -12);
    float best = 0, bestAt = 0;
    while (run.time() < 90 && run.car().transform().position().z < kStripLength - 200) {
        run.Drive(1);
        float v = run.car().speed;
        if (r.zeroToHundred < 0 && v >= 100) r.zeroToHundred = run.time();
        if (v > best + 0.2f) best = v, bestAt = run.time();
        if (run.time() - bestAt > 6) break;  // no longer gaining: at the top
    }
    r.topSpeed = best;
    r.stayedUpright = r.stayedUpright && run.upright();
}

void MeasureHandbrake(int car, VehicleTestResult& r) {
    Run run(car, 0);
    while (run.car().speed < 60 && run.time() < 30) run.Drive(1);
    auto& c = run.car();
    for (int i = 0; i < 75; ++i) {
        c.handbrakeInput = 1;
        c.steerInput = 1;
        run.Drive(0, 0, false);
        if (c.RearLeftWheelCollider->drift && c.RearRightWheelCollider->drift)
            r.handbrakeDrift = true;
    }
    c.handbrakeInput = 0;
    for (int i = 0; i < 100; ++i) run.Drive(0, 1, false);
    r.stayedUpright = r.stayedUpright && run.upright();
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

VehicleTestResult MeasureVehicle(int car) {
    VehicleTestResult r;
    r.car = car;
    MeasureAcceleration(car, r);
    MeasureHandbrake(car, r);
    MeasureRamp(car, r);
    return r;
}

std::string FormatVehicleTest(const VehicleTestResult& r) {
    char line[200];
    char accel[32];
    if (r.zeroToHundred < 0)
        std::snprintf(accel, sizeof accel, "never");
    else
        std::snprintf(accel, sizeof accel, "%.1f", r.zeroToHundred);
    std::snprintf(line, sizeof line,
                  "vehicle-test car %d: 0-100 km/h %s s, top %.0f km/h, handbrake drift %s, "
                  "airborne %.2f s",
                  r.car, accel, r.topSpeed, r.handbrakeDrift ? "yes" : "no", r.airborne);
    return line;
}

int RunVehicleTestCommand(int car) {
    if (car < 0 || car >= kPlayerCarCount) {
        std::fprintf(stderr, "vehicle-test: no car %d (cars are 0 to %d)\n", car,
                     kPlayerCarCount - 1);
        return 2;
    }
    std::printf("%s\n", FormatVehicleTest(MeasureVehicle(car)).c_str());
    return 0;
}

}  // namespace content
