#pragma once
// What makes one car look and drive the way it does.
#include <string>

#include "engine/core/Math.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace content {

struct CarSpec {
    std::string label;
    // Looks: the lower body box, the cabin on top of it, and the paint.
    engine::Vec3 bodySize{1.8f, 0.6f, 4.2f};  // width, height, length (m)
    float bodyLift = 0.4f;                    // gap between ground and the body's underside at rest
    float cabinLength = 2.0f, cabinHeight = 0.5f, cabinShift = -0.2f, cabinNarrowing = 0.15f;
    engine::Color paint{0.8f, 0.1f, 0.1f};
    engine::Color trim{0.12f, 0.12f, 0.14f};
    bool spoiler = false;
    // Running gear.
    float wheelRadius = 0.34f, wheelWidth = 0.25f;
    float wheelBaseShare = 0.62f;  // axle distance as a share of the body length
    float trackInset = 0.12f;      // wheel centre inset from the body side
    float suspensionDistance = 0.28f, spring = 40000, damper = 5000;
    // Handling.
    float mass = 1300;
    float engineTorque = 3200, brakeTorque = 2400;
    float maxspeed = 220;
    float frontGrip = 1.0f, rearGrip = 1.0f, forwardGrip = 1.35f;
    float steerAngle = 38;
    float comHeight = 0.3f;  // centre of mass above the wheel centres
    engine::RCC_CarControllerV3::WheelType drive = engine::RCC_CarControllerV3::WheelType::RWD;
};

constexpr int kPlayerCarCount = 17;  // "car0".."car16"; 16 is the unique vehicle
constexpr int kTrafficCarCount = 8;  // "traffic0".."traffic7"
constexpr int kParkedCarCount = 8;   // "parked0".."parked7"

const CarSpec& PlayerCarSpec(int index);
const CarSpec& TrafficCarSpec(int index);
CarSpec ParkedCarSpec(int index);

}  // namespace content
