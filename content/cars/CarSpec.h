#pragma once
// What makes one car look and drive the way it does.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/GameConstants.h"

namespace content {

// The silhouette a body is shaped to (content/cars/CarBodyMesh.cpp).
enum class BodyStyle {
    Hatchback,
    Saloon,
    Coupe,
    Estate,
    Muscle,
    Roadster,
    Sports,
    Hypercar,
    Van,
    Suv,
    Pickup,
    Bus,
    Lorry,
};

struct CarSpec {
    std::string label;
    // Looks: the lower body box, the cabin on top of it, and the paint. The
    // boxes are also the collision shapes; the drawn body is shaped inside them
    // after the style.
    BodyStyle style = BodyStyle::Saloon;
    engine::Vec3 bodySize{1.8f, 0.6f, 4.2f};  // width, height, length (m)
    float bodyLift = 0.4f;                    // gap between ground and the body's underside at rest
    float cabinLength = 2.0f, cabinHeight = 0.5f, cabinShift = -0.2f, cabinNarrowing = 0.15f;
    engine::Color paint{0.8f, 0.1f, 0.1f};
    engine::Color trim{0.12f, 0.12f, 0.14f};
    engine::Color stripe{0, 0, 0, 0};  // twin stripes over bonnet, roof and boot; alpha 0: none
    // Running gear.
    float wheelRadius = 0.34f, wheelWidth = 0.25f;
    float wheelBaseShare = 0.62f;  // axle distance as a share of the body length
    float trackInset = 0.12f;      // wheel centre inset from the body side
    float suspensionDistance = 0.28f, spring = 40000, damper = 5000;
    // Mass.
    float mass = 1300;
    float comHeight = 0.2f;    // centre of mass above the wheel centres
    float comForward = 0.05f;  // and ahead of the body's middle (the engine's weight)
    // Engine and drivetrain.
    engine::RCC_CarControllerV3::WheelType drive = engine::RCC_CarControllerV3::WheelType::RWD;
    float peakTorque = 300;  // N m at the crank
    float peakTorqueRpm = 4200, redlineRpm = 7000;
    std::vector<float> gearRatios{3.6f, 2.7f, 2.1f, 1.6f, 1.2f, 0.93f};
    float finalDrive = 4.1f;
    float shiftTime = 0.25f;  // s
    engine::RCC_CarControllerV3::DifferentialType differential =
        engine::RCC_CarControllerV3::DifferentialType::Open;
    // Chassis: air, tyres, brakes, bars.
    float dragArea = 1.0f;                    // m^2: drag coefficient times frontal area
    float downforce = 0.3f;                   // N per (m/s)^2
    float tyreGrip = 1.05f;                   // the tyres' peak friction coefficient
    float frontGrip = 1.0f, rearGrip = 1.0f;  // sideways share of it per axle
    float forwardGrip = 1.0f;                 // and the share for driving and braking
    float brakeTorque = 2600;                 // N m per front wheel; the rear ones get 60 %
    float antiRollFront = 20000, antiRollRear = 12000;  // N per m of travel difference
    float steerAngle = 38;
    float driftSlipAngle = 0.2f;  // rad of rear slip angle that counts as a drift
    float maxspeed = 220;         // km/h the gearing is laid out for
};

constexpr int kPlayerCarCount = Cars::kCount;  // "car0".."car16"; 16 is the unique vehicle
constexpr int kTrafficCarCount = 8;            // "traffic0".."traffic7"
constexpr int kParkedCarCount = 8;             // "parked0".."parked7"

const CarSpec& PlayerCarSpec(int index);
const CarSpec& TrafficCarSpec(int index);
CarSpec ParkedCarSpec(int index);

}  // namespace content
