#pragma once
// The lane traffic of a driving scene, on one object (TrafficLaneManager.Instance):
// the lane network of each map, the vehicle templates, every spawned vehicle,
// the shared settings and effects, and the simulation that moves the vehicles
// along their lanes. Vehicles far from every monitored transform (the player)
// cost almost nothing: they advance on the straight line between their lane's
// ends, switched off; nearer ones follow the curve as kinematic bodies that the
// player can hit, aligned to the road with a per-frame budget of ground probes.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "game/traffic/TrafficData.h"
#include "game/traffic/TrafficEnums.h"

namespace engine {
class AudioSource;
}  // namespace engine

class TrafficLaneManager : public engine::Component {
public:
    using ActionWhenHit = ::ActionWhenHit;
    using ActionWhenFar = ::ActionWhenFar;
    using UpdateModes = ::UpdateModes;
    using BlockageType = ::BlockageType;

    // The first manager created; empty once it is gone.
    static engine::Ref<TrafficLaneManager> Instance;

    ActionWhenHit TrafficActionWhenHit = ActionWhenHit::NothingIgnoreCollisions;
    ActionWhenFar TrafficActionWhenFar = ActionWhenFar::MoveInactiveUnderground;
    UpdateModes UpdateMovementOn = UpdateModes::Update;
    UpdateModes UpdateCalculationsOn = UpdateModes::Update;
    float DistanceBetweenVehicles = 10;  // m
    float AveragePlayerMass = 1000;      // kg
    bool StopForOffRoadCars = true;
    bool ShortRoadOptimization = false;
    bool OnlyRaycastWhenActivated = false;
    bool NeverRaycast = false;
    bool EditorDebugMode = false;
    int MapCount = 0;
    std::vector<MapTrafficData> TrafficData;
    // Named resources that build a vehicle carrying VehicleRefData.
    std::vector<std::string> CarTemplates;
    // Every spawned vehicle; the index is the vehicle id. A deque keeps each record
    // where it is while more are spawned (the vehicles' AI holds on to its own).
    std::deque<VehicleTrafficData> CarObjects;
    int TotalAIVehicles = 0;
    int RoadLayer = 1 << 0;
    int PlayerLayer = 0;
    int AILayer = 0;
    int ObstacleLayer = engine::Layers::kDefaultRaycastLayers;
    std::string HitParticle;  // resource names of the effects; empty: none
    engine::Ref<engine::AudioSource> HitSource;
    engine::AudioClipPtr BigHitSound, SmallHitSound;
    engine::MaterialPtr BurntMaterial;
    std::string SmokeParticlesTemplate, FireParticlesTemplate, ExplosionParticlesTemplate;
    std::vector<SparkData> SparkPool;
    int SparkID = 0;
    int CachedGraphicsTier = 0;
    engine::Vec3 DespawnCarPosition{0, -10000, 0};
    float LaneWidth = 2;  // m either side of the lane's centre line
    int CachedActiveMap = -1;
    MapTrafficData* ActiveMapTrafficData = nullptr;
    std::vector<engine::Ref<engine::GameObject>> TrafficMonitoredTransforms;
    int CachedTrafficMonitoredTransformCount = 0;
    int RaycastCounterFrame = 0, FrameCounter = 0;
    int CalcMode3Count = 0, CalcMode2Count = 0, CalcMode1Count = 0, CalcMode0Count = 0;
    int RaycastsThisFrame = 0, MaxRaycastsPerFrame = 0;

    // What the traffic did, for the bench, the state dump and whoever watches a run.
    struct Stats {
        int hornsPlayed = 0;
        engine::AudioClipPtr lastHitClip;
        float lastHitVolume = 0;
        double lastStepSeconds = 0;  // the manager's own work in the last frame
    } stats;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // --- simple services ---
    void CreateSparkPool();
    // Fills the pool of a manager that woke before it was given its spark effect.
    void EnsureSparkPool();
    void ActivateSparkAt(engine::Vec3 InPos);
    void SetActiveMap(int MapID);
    void ResetAllClosedRoads();
    void CloseRoad(int RoadID);
    void CloseIntersection(int IntersectionID);
    // Keeps every road with a lane that runs along or across the route (a race's
    // line; a loop closes back to its first point) within `clearance` metres free
    // of traffic: the vehicles on it leave the world, none spawns on it or drives
    // onto it, and the traffic of the roads leading in waits at their ends.
    // Returns how many roads it keeps clear.
    int KeepRouteClear(const std::vector<engine::Vec3>& route, bool loop, float clearance);
    void ClearMonitoredTransforms();
    void AddMonitoredTransform(engine::Transform& InTransform);
    void RemoveMonitoredTransform(engine::Transform& InTransform);
    void DespawnAllTraffic();
    std::deque<VehicleTrafficData>& GetCarData() { return CarObjects; }
    TrafficLaneData& GetLane(const JointLaneData& LaneData);
    // Plays a hit sound on HitSource at the point, with a random pitch.
    void PlayHitSound(const engine::AudioClipPtr& clip, float volume, engine::Vec3 point);

    // --- the simulation ---
    // -1 picks at random.
    void SpawnRandomTrafficVehicle(int ForceRoad = -1, int ForceLane = -1);
    void UpdateAIMovement(TrafficRoadData& CurRoad, float DeltaTime);
    float UpdateAICalculationMode(AIVehicleLaneData& LaneData, TrafficLaneData& CurLane,
                                  engine::Vec3 Position);
    void AlignToRoad(VehicleTrafficData& CurCarData, TrafficLaneData& CurLane,
                     AIVehicleLaneData& CurVehicleLaneData, engine::Vec3 WantedVehiclePosition,
                     float DeltaTime, bool ForceRaycast);
    BlockageType IsVehicleInProgress(TrafficLaneData& SelectedLane, float MinProgress,
                                     int CalculationMode, float DistanceMultiplier);
    BlockageType GetTrafficBlockState(const TrafficLaneData& SelectedLane, float MinProgress,
                                      float MaxProgress) const;
    bool CanJoinLane(TrafficLaneData& NewLane, const AIVehicleLaneData& CurVehicleLaneData,
                     float CarDistance, bool IsRoadChange);
    static engine::Vec2 GetVector2NoY(engine::Vec3 Input) { return {Input.x, Input.z}; }
    static engine::Vec3 GetVector3CustomY(engine::Vec3 Input, float CustomY) {
        return {Input.x, CustomY, Input.z};
    }
    // Lane lengths as the simulation measures them.
    static constexpr int kLaneLengthAccuracy = 10;

private:
    engine::Routine DespawnTask();
    bool readyToSimulate() const;
    void refreshMonitoredPositions();
    void placementPass(TrafficRoadData& road);
    void placeVehicle(VehicleTrafficData& car, const AIVehicleLaneData& entry);
    void playHorn(VehicleTrafficData& car, AIVehicleLaneData& entry);
    void leaveLaneNetwork(TrafficLaneData& lane, int index);
    void removeVehiclesOf(TrafficRoadData& road);
    void setFarHidden(VehicleTrafficData& car, bool hidden);
    void setBody(VehicleTrafficData& car, bool kinematic, bool gravity, bool collisions,
                 bool interpolate);
    bool isTakenByPlayer(const VehicleTrafficData& car) const;

    double& frameStepSeconds();

    bool roadHasVehicles(std::size_t road) const {
        return road < roadVehicles_.size() && roadVehicles_[road] > 0;
    }
    void countOnLane(const TrafficLaneData& lane, int change);
    void countNear(int road, int change);

    std::vector<engine::Vec3> monitoredPositions_;
    // Vehicles on each road of the active map, so the passes skip empty roads
    // without touching their lanes (a large city has tens of thousands).
    std::vector<int> roadVehicles_;
    // Per road: vehicles on its lanes that wait for a clear junction, and on its
    // lanes that do not say "don't wait for this lane" (the junction rules' questions).
    std::vector<int> roadWaitingLaneVehicles_, roadBlockingLaneVehicles_;
    // Per road: vehicles in modes 0 to 2, the only ones the physics step has work for.
    std::vector<int> roadNearVehicles_;
    // The movement clock (the time the movement steps have covered) and, per road, the
    // clock when its vehicles were last moved. Roads holding only far vehicles are
    // moved every kFarRoadStride-th step, with the time since their last one.
    static constexpr std::uint64_t kFarRoadStride = 4;
    // A monitored transform moving farther than this in one step jumped.
    static constexpr float kMonitoredJump = 10;  // m
    double movementClock_ = 0;
    std::uint64_t movementSteps_ = 0;
    std::vector<double> roadMovedAt_;
    std::vector<std::size_t> dueRoads_;  // this frame's, kept to spare the allocation
    std::vector<engine::Vec3> lastMonitoredPositions_;
    bool everyRoadThisStep_ = false;
    void advanceMovementClock(float dt);
    bool roadMoveDue(std::size_t road) const;
    void moveRoad(std::size_t road);
    float roadLag(int road) const;
    void noteMonitoredJumps();
    std::uint64_t stepFrame_ = ~0ull;
    bool awake_ = false;
};
