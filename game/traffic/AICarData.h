#pragma once
// The records of a traffic vehicle's own driving: its path back to the lane,
// its driving tunables and the inputs it works out.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {
class GameObject;
class WheelCollider;
}  // namespace engine

struct AICarVehicleData {
    bool HasPath = false;  // Path holds a computed navigation path
    engine::NavMeshPath Path;
    std::vector<engine::Vec3> GeneratedPath;  // points back to the lane
    int CurPathId = 0;
    int CornerId = 0;
    bool HasReachedDestination = false;
    bool HasPathGenerated = false;
    float DistanceToReachWaypoint = 15;
};

struct AICarVehicleConfig {
    std::vector<engine::Ref<engine::GameObject>> WheelTransforms;  // visual; the first two steer
    std::vector<engine::Vec3> FrontWheelsInitalRotations;
    std::vector<engine::Vec3> RearWheelsInitialRotations;
    std::vector<engine::Ref<engine::WheelCollider>> FrontWheels;
    std::vector<engine::Ref<engine::WheelCollider>> RearWheels;
    engine::Vec3 CenterOfMass;
    float ForwardStiffness = 0;
    float SidewaysStiffness = 0;
    float RigidbodyDrag = 0.05f;
    float DamageTaken = 0;
    float MaxSteer = 20;
    float MaxSpeed = 80;  // mph
    float SpeedPercentLimitSteer = 0.7f;
    float MaxSteerLimit = 0.9f;
    float Slip = 1;
    float Drag = 1;
    float ForceAmount = 5500;
};

struct AICarInputs {
    float InputAcceleration = 0;
    float InputBrake = 0;
    float InputHorizontal = 0;
    float InputVertical = 0;
    float InputNitro = 0;
    bool IsHandbrakeActive = false;
    float Speed = 0;  // mph along the nose, smoothed
    float SpeedPercent = 0;
    float WantedRPM = 0;
    float RPMPercent = 0;
    float RaycastHorizontalAdjustment = 0;
    float RaycastSpeedAdjustment = 0;
    bool WantToReverse = false;
    float WantToReverseTimer = 0;
};
