/*
 * Holds the services around the lane simulation: choosing the active map, closing or clearing
 * roads, removing vehicles, and playing hit sparks and sounds. SetActiveMap must succeed before
 * the per-road work means anything, because it sizes the per-road counters and links each lane to
 * the lanes it continues into. Those counters repeat what the lanes' vehicle lists say, so code
 * that adds or removes a lane entry has to change both. Vehicles are known by their index in
 * CarObjects, which is why single removals leave the record in place and only a full despawn
 * empties the container.
 */
#include "game/traffic/TrafficLaneManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/traffic/AICarHandler.h"

using engine::GameObject;
using engine::Vec3;

engine::Ref<TrafficLaneManager> TrafficLaneManager::Instance;

namespace {

// This build runs on desktops and phones of the middle class and up: tier 1.
constexpr int kGraphicsTier = 1;

}  // namespace

const char* BlockageName(BlockageType type) {
    switch (type) {
        case BlockageType::Player:
            return "Player";
        case BlockageType::AI:
            return "AI";
        case BlockageType::PlayerSiren:
            return "PlayerSiren";
        case BlockageType::None:
            return "None";
    }
    // Reached only by a value outside the enumerators, such as a bad number cast to the type.
    return "None";
}

VehicleTrafficData::VehicleTrafficData(GameObject* InObj,
                                       std::vector<engine::Ref<GameObject>> InWheels,
                                       engine::AudioSource* InHornAudio,
                                       engine::Rigidbody* InRigidbody, AICarHandler* InCarHandler)
    : VehicleObj(InObj),
      VehicleRigidbody(InRigidbody),
      Wheels(std::move(InWheels)),
      HornAudio(InHornAudio),
      CarHandler(InCarHandler) {}

SparkData::SparkData(GameObject* InObj) : Obj(InObj) {
    if (!InObj) return;
    Particle = InObj->GetComponentInChildren<engine::ParticleSystem>(true);
    // A pooled effect stays quiet until ActivateSparkAt plays it.
    if (Particle) Particle->Stop(true);
}

void TrafficLaneManager::Awake() {
    // A later manager does not replace the first one while that one exists.
    if (!Instance) Instance = this;
    CachedGraphicsTier = kGraphicsTier;
    awake_ = true;
    CreateSparkPool();
}

void TrafficLaneManager::EnsureSparkPool() {
    // Before Awake this does nothing, as Awake fills the pool itself. A pool that already has
    // sparks is not filled twice.
    if (awake_ && SparkPool.empty()) CreateSparkPool();
}

void TrafficLaneManager::OnDestroy() {
    // A second manager going away must not clear the reference to the first.
    if (Instance.get() == this) Instance = nullptr;
}

void TrafficLaneManager::CreateSparkPool() {
    if (HitParticle.empty()) return;  // no spark effect in this scene
    for (int i = 0; i < 5; ++i)
        SparkPool.emplace_back(world().Instantiate(HitParticle, Vec3{}, engine::Quat::identity()));
}

void TrafficLaneManager::ActivateSparkAt(Vec3 InPos) {
    if (SparkPool.empty()) return;
    // The sparks are used in turn, so a sixth hit takes the first spark again even if it is still
    // playing. The remainder keeps the index inside the pool whatever its size.
    SparkData& spark = SparkPool[std::size_t(SparkID) % SparkPool.size()];
    if (GameObject* obj = spark.Obj.get()) obj->transform().setPosition(InPos);
    if (engine::ParticleSystem* p = spark.Particle.get()) p->Play(true);
    SparkID = SparkID >= 4 ? 0 : SparkID + 1;
}

// Makes a map the active one and rebuilds all that is derived from it. A bad id leaves the earlier
// map, if there was one, as it was.
void TrafficLaneManager::SetActiveMap(int MapID) {
    if (MapID < 0 || MapID >= int(TrafficData.size())) {
        engine::Debug::LogError("TrafficLaneManager: there is no map " + std::to_string(MapID) +
                                " (" + std::to_string(TrafficData.size()) +
                                " maps); traffic stays off");
        return;
    }
    CachedActiveMap = MapID;
    // This pointer and the Lane pointers set below point into the vectors of TrafficData. Adding
    // or removing maps, roads or lanes afterwards can leave them dangling, so the map has to be
    // activated again after such a change.
    ActiveMapTrafficData = &TrafficData[std::size_t(MapID)];
    const std::size_t roads = ActiveMapTrafficData->RoadData.size();
    roadVehicles_.assign(roads, 0);
    roadWaitingLaneVehicles_.assign(roads, 0);
    roadBlockingLaneVehicles_.assign(roads, 0);
    roadNearVehicles_.assign(roads, 0);
    // Each road counts as moved just now; otherwise its first step would cover time from before
    // the map was active.
    roadMovedAt_.assign(roads, movementClock_);
    auto& allRoads = ActiveMapTrafficData->RoadData;
    for (TrafficRoadData& road : allRoads)
        for (TrafficLaneData& lane : road.Lanes)
            for (JointLaneData& j : lane.JointLanes) {
                // Both indexes are checked before use, as the joints come from data. A joint to a
                // lane that does not exist gets a null Lane.
                const bool exists = j.RoadID >= 0 && j.RoadID < int(allRoads.size()) &&
                                    j.LaneID >= 0 &&
                                    j.LaneID < int(allRoads[std::size_t(j.RoadID)].Lanes.size());
                j.Lane = exists ? &allRoads[std::size_t(j.RoadID)].Lanes[std::size_t(j.LaneID)]
                                : nullptr;
            }
    // The counters were zeroed above, so vehicles already listed on the lanes are counted again.
    // Modes 0 to 2 count as near; an unclassified vehicle, mode 4, does not.
    for (const TrafficRoadData& road : ActiveMapTrafficData->RoadData)
        for (const TrafficLaneData& lane : road.Lanes) {
            countOnLane(lane, int(lane.ActiveAIVehicles.size()));
            for (const AIVehicleLaneData& e : lane.ActiveAIVehicles)
                if (e.CalculationMode < 3) countNear(lane.RoadID, +1);
        }
    ResetAllClosedRoads();
}

void TrafficLaneManager::ResetAllClosedRoads() {
    if (!ActiveMapTrafficData) return;
    for (TrafficRoadData& road : ActiveMapTrafficData->RoadData) road.RoadClosed = false;
}

void TrafficLaneManager::CloseRoad(int RoadID) {
    if (!ActiveMapTrafficData || RoadID < 0 || RoadID >= int(ActiveMapTrafficData->RoadData.size()))
        return;
    ActiveMapTrafficData->RoadData[std::size_t(RoadID)].RoadClosed = true;
}

void TrafficLaneManager::CloseIntersection(int IntersectionID) {
    if (!ActiveMapTrafficData) return;
    for (TrafficRoadData& road : ActiveMapTrafficData->RoadData)
        if (road.IntersectionID == IntersectionID) road.RoadClosed = true;
}

namespace {

// Distance on the ground from p to the segment from a to b.
float GroundDistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    // Projects p onto the line and clamps to the ends. For p at x 3, z 4 and a segment from x 0 to
    // x 10 along z 0, t is 0.3 and the distance 4. A segment of no length is treated as the point
    // a.
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float length2 = abx * abx + abz * abz;
    float t = length2 > 1e-9f ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = p.x - (a.x + abx * t), dz = p.z - (a.z + abz * t);
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Marks each road with a lane sample closer to the route than the clearance, in every map, not
// just the active one. Roads already kept clear are skipped and not counted, so a second call with
// the same route returns 0.
int TrafficLaneManager::KeepRouteClear(const std::vector<Vec3>& route, bool loop, float clearance) {
    if (route.size() < 2) return 0;
    const std::size_t segments = loop ? route.size() : route.size() - 1;
    int kept = 0;
    for (MapTrafficData& map : TrafficData)
        for (TrafficRoadData& road : map.RoadData) {
            if (road.KeptClear) continue;
            for (TrafficLaneData& lane : road.Lanes) {
                // The ground box around the lane's cached points lets most distant route segments
                // be dismissed without sampling the curve.
                Vec3 lo = lane.Bezier.CachedPoints[0], hi = lo;
                for (Vec3 c : lane.Bezier.CachedPoints) {
                    lo = {std::min(lo.x, c.x), 0, std::min(lo.z, c.z)};
                    hi = {std::max(hi.x, c.x), 0, std::max(hi.z, c.z)};
                }
                const float length = lane.Bezier.GetLength(kLaneLengthAccuracy, false);
                // Samples lie roughly 2 m apart: a 30 m lane gets 16 points, ends included. Short
                // lanes still get 5.
                const int samples = std::max(4, int(length / 2)) + 1;
                for (std::size_t k = 0; k < segments && !road.KeptClear; ++k) {
                    // With a loop the last segment runs from the last point to route[0]; without
                    // one the remainder never wraps.
                    const Vec3 a = route[k], b = route[(k + 1) % route.size()];
                    if (std::max(a.x, b.x) + clearance < lo.x ||
                        std::min(a.x, b.x) - clearance > hi.x ||
                        std::max(a.z, b.z) + clearance < lo.z ||
                        std::min(a.z, b.z) - clearance > hi.z)
                        continue;
                    for (int i = 0; i < samples && !road.KeptClear; ++i) {
                        const Vec3 p = lane.Bezier.GetPosition(float(i) / float(samples - 1), true);
                        road.KeptClear = GroundDistanceToSegment(p, a, b) < clearance;
                    }
                }
                // One lane near the route is enough to keep the whole road clear.
                if (road.KeptClear) break;
            }
            if (!road.KeptClear) continue;
            ++kept;
            removeVehiclesOf(road);
        }
    return kept;
}

void TrafficLaneManager::removeVehiclesOf(TrafficRoadData& road) {
    for (TrafficLaneData& lane : road.Lanes)
        for (int i = int(lane.ActiveAIVehicles.size()) - 1; i >= 0; --i) {
            const int id = lane.ActiveAIVehicles[std::size_t(i)].VehicleID;
            if (id >= 0 && id < int(CarObjects.size())) {
                if (GameObject* obj = CarObjects[std::size_t(id)].VehicleObj.get())
                    engine::Destroy(obj);
                // The record stays in CarObjects, because erasing it would change the ids of the
                // vehicles after it.
                --TotalAIVehicles;
            }
            leaveLaneNetwork(lane, i);
        }
}

void TrafficLaneManager::ClearMonitoredTransforms() {
    TrafficMonitoredTransforms.clear();
    CachedTrafficMonitoredTransformCount = 0;
}

void TrafficLaneManager::AddMonitoredTransform(engine::Transform& InTransform) {
    TrafficMonitoredTransforms.emplace_back(&InTransform.gameObject());
    ++CachedTrafficMonitoredTransformCount;
}

void TrafficLaneManager::RemoveMonitoredTransform(engine::Transform& InTransform) {
    // The entry that moves into a removed slot is not looked at: of two copies
    // in a row only the first goes.
    auto& list = TrafficMonitoredTransforms;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &InTransform.gameObject()) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            --CachedTrafficMonitoredTransformCount;
        }
    }
}

void TrafficLaneManager::DespawnAllTraffic() {
    if (TotalAIVehicles < 1 || CachedActiveMap < 0) return;
    StartRoutine(DespawnTask());
}

engine::Routine TrafficLaneManager::DespawnTask() {
    // Zeroed before the first wait, so a repeated DespawnAllTraffic call finds nothing to do
    // unless something has spawned meanwhile.
    TotalAIVehicles = 0;
    for (std::size_t i = 0; i < CarObjects.size(); ++i) {
        if (GameObject* obj = CarObjects[i].VehicleObj.get()) engine::Destroy(obj);
        // Spreads the destruction over frames: it pauses after vehicle 0, then after every
        // twentieth one (20, 40 and so on).
        if (i % 20 == 0) co_await engine::NextFrame{};
    }
    // There is no waiting from here on. Records, counters and lane entries go within one frame,
    // since the entries hold indexes into CarObjects.
    CarObjects.clear();
    for (auto* counts : {&roadVehicles_, &roadWaitingLaneVehicles_, &roadBlockingLaneVehicles_,
                         &roadNearVehicles_})
        std::fill(counts->begin(), counts->end(), 0);
    std::fill(roadMovedAt_.begin(), roadMovedAt_.end(), movementClock_);
    CalcMode0Count = CalcMode1Count = CalcMode2Count = CalcMode3Count = 0;
    if (ActiveMapTrafficData)
        for (TrafficRoadData& road : ActiveMapTrafficData->RoadData)
            for (TrafficLaneData& lane : road.Lanes) {
                lane.ActiveAIVehicles.clear();
                lane.TotalActiveAIVehicles = 0;
                lane.TotalInactiveAIVehicles = 0;
            }
}

// Adds the change to each counter the lane belongs to. A vehicle on a lane that waits for a clear
// intersection and has DontWaitForThisLane off counts in all three. The flags must be the same
// when it leaves as when it came, or the totals drift.
void TrafficLaneManager::countOnLane(const TrafficLaneData& lane, int change) {
    if (lane.RoadID < 0 || lane.RoadID >= int(roadVehicles_.size())) return;
    const auto r = std::size_t(lane.RoadID);
    roadVehicles_[r] += change;
    if (lane.WaitForClearIntersection) roadWaitingLaneVehicles_[r] += change;
    if (!lane.DontWaitForThisLane) roadBlockingLaneVehicles_[r] += change;
}

void TrafficLaneManager::countNear(int road, int change) {
    if (road >= 0 && road < int(roadNearVehicles_.size()))
        roadNearVehicles_[std::size_t(road)] += change;
}

TrafficLaneData& TrafficLaneManager::GetLane(const JointLaneData& LaneData) {
    // Uses the link made by SetActiveMap. A joint built by hand has none and is looked up by its
    // indexes, which needs an active map and valid ids.
    if (LaneData.Lane) return *LaneData.Lane;
    return ActiveMapTrafficData->RoadData[std::size_t(LaneData.RoadID)]
        .Lanes[std::size_t(LaneData.LaneID)];
}

void TrafficLaneManager::PlayHitSound(const engine::AudioClipPtr& clip, float volume, Vec3 point) {
    // The stats record the hit even when there is no source to play it.
    stats.lastHitClip = clip;
    stats.lastHitVolume = volume;
    engine::AudioSource* source = HitSource.get();
    if (!source) return;
    source->setPitch(engine::Random::Range(0.9f, 1.1f));
    source->transform().setPosition(point);
    if (clip) source->PlayOneShot(clip, volume);
}
