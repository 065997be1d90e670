#pragma once
// The lane network and the vehicles on it, as the lane manager keeps them:
// maps of roads, roads of lanes, each lane with its curve, the lanes it
// continues into and the vehicles on it; and one record per spawned vehicle.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/traffic/LaneBezierHandler.h"
#include "game/traffic/TrafficEnums.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine
class AICarHandler;

struct TrafficLaneData;

// A lane that a lane continues into: RoadData[RoadID].Lanes[LaneID] of the active map.
struct JointLaneData {
    JointLaneData() = default;
    JointLaneData(int InRoadID, int InLaneID) : RoadID(InRoadID), LaneID(InLaneID) {}
    int RoadID = 0;
    int LaneID = 0;
    // That lane, found once when its map becomes active (the network does not change).
    TrafficLaneData* Lane = nullptr;
};

// A vehicle's place on one lane.
struct AIVehicleLaneData {
    AIVehicleLaneData() = default;
    AIVehicleLaneData(int InVehicleID, float InVehicleProgress, float InSpeed,
                      int InCalculationMode)
        : VehicleID(InVehicleID),
          VehicleProgress(InVehicleProgress),
          VehicleSpeed(InSpeed),
          CalculationMode(InCalculationMode) {}
    int VehicleID = 0;          // index into CarObjects
    float VehicleProgress = 0;  // curve parameter 0..1
    float VehicleSpeed = 0;     // 0 stopped .. 1 cruising (15 m/s)
    int CalculationMode = 4;    // 0 near .. 3 far; 4 not classified yet
    float TimeUntilNextProgressCheck = 0;
    float TimeUntilNextDistanceCheck = 0;
    float TimeUntilHornCanBeUsedAgain = 0;
    BlockageType LastBlockageReason = BlockageType::None;
    // Seconds of its road's next step that passed before the vehicle came onto the
    // lane (roads of far vehicles are stepped every few frames with the time since).
    float TimeBeforeJoining = 0;
};

// The simulation's hot fields come first and the curve last, so the passes over
// many lanes touch as little memory as they can.
struct TrafficLaneData {
    int RoadID = 0;
    int JointLaneCount = 0;
    bool WaitForClearIntersection = false;
    bool DontWaitForThisLane = false;
    int TotalActiveAIVehicles = 0;
    int TotalInactiveAIVehicles = 0;
    std::vector<AIVehicleLaneData> ActiveAIVehicles;  // in insertion order
    std::vector<JointLaneData> JointLanes;
    LaneBezierHandler Bezier;
    engine::Vec3 StartLane, EndLane;
};

struct TrafficRoadData {
    std::string RoadObj;  // name of the road's scene object
    int LaneCount = 0;
    int IntersectionID = -1;  // -1 or below: an ordinary road; else the intersection it belongs to
    bool RoadClosed = false;
    // Kept free of traffic (a race runs along it): nothing spawns on it or drives
    // onto it. Unlike RoadClosed, the lights and a change of map leave it alone.
    bool KeptClear = false;
    std::vector<TrafficLaneData> Lanes;
};

struct MapTrafficData {
    int RoadCount = 0;
    std::vector<TrafficRoadData> RoadData;
};

// One spawned vehicle.
struct VehicleTrafficData {
    VehicleTrafficData() = default;
    VehicleTrafficData(engine::GameObject* InObj,
                       std::vector<engine::Ref<engine::GameObject>> InWheels,
                       engine::AudioSource* InHornAudio, engine::Rigidbody* InRigidbody,
                       AICarHandler* InCarHandler);

    engine::Ref<engine::GameObject> VehicleObj;
    engine::Ref<engine::Rigidbody> VehicleRigidbody;
    std::vector<engine::Ref<engine::GameObject>> Wheels;  // visual wheels
    engine::Ref<engine::AudioSource> HornAudio;
    float Speed = 0;
    float FleeWhenHitChance = 0;
    float TimeSinceLastValidRaycast = 0;
    engine::Vec3 RaycastUpVector = engine::Vec3::up();
    float LastYPoint = 0;
    float RaycastYPoint = 0;
    float LastYBezierPos = 0;
    engine::Vec3 LastTargetPosition;
    engine::Vec3 LaneChangePositionOffset;
    engine::Ref<AICarHandler> CarHandler;
    bool IsOnRoad = true;
    bool IsChangingLane = false;
    bool IsAllowedOffRoadMovement = false;
    // How far the vehicle's origin sits above the road when it rests on its wheels.
    float RideHeight = 0;
    // The manager switched the far vehicle's object off (a hidden object the
    // manager did not hide was taken by the player).
    bool IsHiddenFar = false;
};

// A pooled spark effect.
struct SparkData {
    explicit SparkData(engine::GameObject* InObj);
    engine::Ref<engine::GameObject> Obj;
    engine::Ref<engine::ParticleSystem> Particle;
};
