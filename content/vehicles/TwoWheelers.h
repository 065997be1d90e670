#pragma once
// The two-wheelers the city has standing about: a motorbike and a quad, each
// a body on wheel colliders with its controller, a rider (seated figure and
// ragdoll), a crash sensor round the rider, the upright reset and the water stop.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class BikeController;
class BikeRider;
class CrashChecker;
class RiderRagdoll;
class VehicleResset;
class waterCheck;

namespace content {

struct TwoWheeler {
    engine::GameObject* root = nullptr;
    BikeController* controller = nullptr;
    BikeRider* rider = nullptr;
    RiderRagdoll* ragdoll = nullptr;
    CrashChecker* crash = nullptr;
    VehicleResset* reset = nullptr;
    waterCheck* water = nullptr;
};

// Built standing at `at` (the ground under its middle), facing `yaw` degrees.
TwoWheeler BuildMotorbike(engine::Vec3 at, float yaw);
TwoWheeler BuildQuad(engine::Vec3 at, float yaw);

}  // namespace content
