// The working half of the lane manager: spawning, movement along the lanes,
// spacing and blockage, lane joining, calculation modes and ground alignment.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/AICarHandler.h"
#include "game/traffic/TrafficLaneManager.h"
#include "game/traffic/VehicleRefData.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Lane progress advances this many metres a second at full speed.
constexpr float kCruiseSpeed = 15.0f;

// The destructor adds the elapsed time, so a scope's cost is counted on every way out of it, early
// returns included. The referenced total must outlive the object.
class StepClock {
public:
    explicit StepClock(double& total) : total_(total), start_(Clock::now()) {}
    ~StepClock() { total_ += std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    using Clock = std::chrono::steady_clock;
    double& total_;
    Clock::time_point start_;
};

// Heading about the vertical axis in degrees. Only the x and z parts count: a forward of (0, 0, 1)
// gives 0 and (1, 0, 0) gives 90, whatever the pitch.
float YawOf(Quat q) {
    Vec3 f = q * Vec3::forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

// Any value outside 0 to 2 lands on the mode 3 counter. Callers that decrement test for a mode of
// 3 or less first, because a freshly spawned entry carries 4 and has not been counted anywhere
// yet.
int& ModeCounter(TrafficLaneManager& m, int mode) {
    switch (mode) {
        case 0:
            return m.CalcMode0Count;
        case 1:
            return m.CalcMode1Count;
        case 2:
            return m.CalcMode2Count;
        default:
            return m.CalcMode3Count;
    }
}

}  // namespace

// The first call in a new frame clears the total and later calls in that frame add to it, so one
// Update and several FixedUpdate passes sum into a single figure.
double& TrafficLaneManager::frameStepSeconds() {
    if (stepFrame_ != engine::Time::frameCount()) {
        stepFrame_ = engine::Time::frameCount();
        stats.lastStepSeconds = 0;
    }
    return stats.lastStepSeconds;
}

bool TrafficLaneManager::readyToSimulate() const {
    return TotalAIVehicles > 0 && CachedTrafficMonitoredTransformCount > 0 &&
           !TrafficMonitoredTransforms.empty() && CachedActiveMap >= 0 && ActiveMapTrafficData;
}

// Destroyed transforms are skipped, so the list can shrink and its indices can shift. The
// distance, blockage and jump tests all read this copy, which is why both passes refresh it before
// they move anything.
void TrafficLaneManager::refreshMonitoredPositions() {
    monitoredPositions_.clear();
    for (const auto& t : TrafficMonitoredTransforms)
        if (GameObject* go = t.get()) monitoredPositions_.push_back(go->transform().position());
}

// --- spawning ---

void TrafficLaneManager::SpawnRandomTrafficVehicle(int ForceRoad, int ForceLane) {
    if (CachedActiveMap < 0 || !ActiveMapTrafficData) return;
    MapTrafficData& map = *ActiveMapTrafficData;
    if (map.RoadData.empty()) return;
    // A negative argument asks for a random pick. The index is then checked against the real size
    // of the vector, so a forced id or a RoadCount beyond it ends the call instead of reading out
    // of range.
    int roadId = ForceRoad >= 0 ? ForceRoad : engine::Random::Range(0, map.RoadCount);
    if (roadId >= int(map.RoadData.size())) return;
    TrafficRoadData& road = map.RoadData[std::size_t(roadId)];
    // An IntersectionID of 0 or more marks a junction road, and nothing is spawned there or on a
    // road that is kept clear.
    if (road.IntersectionID >= 0 || road.KeptClear) return;
    if (road.Lanes.empty()) return;
    int laneId = ForceLane >= 0 ? ForceLane : engine::Random::Range(0, road.LaneCount);
    if (laneId >= int(road.Lanes.size())) return;
    TrafficLaneData& lane = road.Lanes[std::size_t(laneId)];
    float progress = engine::Random::Range(0.0f, 1.0f);

    refreshMonitoredPositions();
    float length = lane.Bezier.GetLength(kLaneLengthAccuracy, false);
    // Spacing is turned into a share of the lane. With a spacing of 10 on a lane of length 100 the
    // gap is 0.1, so a progress of 0.5 is tested from 0.4 with two gaps, up to 0.6: one gap behind
    // and one ahead. A lane without length counts as wholly taken by one vehicle.
    float gap = length > 0 ? DistanceBetweenVehicles / length : 1.0f;
    if (IsVehicleInProgress(lane, progress - gap, 0, 2.0f) != BlockageType::None) return;
    Vec3 first = lane.Bezier.GetPoint(0);
    // The object is created at the lane's first point, so a monitored position within 100 units of
    // that point cancels the spawn.
    for (Vec3 p : monitoredPositions_)
        if ((p - first).sqrLength() < 100.0f * 100.0f) return;
    if (CarTemplates.empty()) {
        engine::Debug::LogError("TrafficLaneManager: no vehicle templates; no traffic spawned");
        return;
    }
    const std::string& resource =
        CarTemplates[std::size_t(engine::Random::Range(0, int(CarTemplates.size())))];
    GameObject* obj = world().Instantiate(resource, first, lane.Bezier.CachedDir[0]);
    VehicleRefData* ref = obj ? obj->GetComponent<VehicleRefData>() : nullptr;
    if (!ref) {
        engine::Debug::LogError("TrafficLaneManager: the template \"" + resource +
                                "\" is not a traffic vehicle (it has no VehicleRefData)");
        if (obj) engine::Destroy(obj);
        return;
    }

    // The id is the index the record is about to get in CarObjects, so it must be read before the
    // emplace_back below. Lane entries find their record by this index, so records must keep their
    // places.
    int vehicleId = int(CarObjects.size());
    // Mode 4 stands for not yet classified. It matches no real mode, so the classification at the
    // end of this method runs as a full change of mode and takes nothing off a mode counter.
    lane.ActiveAIVehicles.emplace_back(vehicleId, progress, 1.0f, 4);
    // The road's next step covers all the time since it last moved. Storing that lag lets the
    // movement pass subtract the part that passed before this vehicle existed.
    lane.ActiveAIVehicles.back().TimeBeforeJoining = roadLag(lane.RoadID);
    ++lane.TotalActiveAIVehicles;
    countOnLane(lane, +1);
    ++TotalAIVehicles;
    CarObjects.emplace_back(obj, ref->Wheels, ref->HornAudio.get(), ref->Rigidbody.get(),
                            ref->CarHandlerScript.get());
    VehicleTrafficData& car = CarObjects.back();
    car.RideHeight = ref->RideHeight;
    car.LastTargetPosition = first;
    car.LastYPoint = car.RaycastYPoint = car.LastYBezierPos = first.y;
    if (engine::Rigidbody* body = car.VehicleRigidbody.get()) {
        // Collisions stay off until the classification below sets the body up for the chosen mode.
        body->detectCollisions = false;
        body->mass *= AveragePlayerMass / 6000.0f;
    }
    if (AICarHandler* ai = car.CarHandler.get())
        ai->Setup(car.VehicleRigidbody.get(), &car, ref->HazardLightsOff.get(),
                  ref->HazardLightsOn.get());
    UpdateAICalculationMode(lane.ActiveAIVehicles.back(), lane, first);
}

// --- the per-frame and per-physics-step passes ---

void TrafficLaneManager::advanceMovementClock(float dt) {
    // Roads remember the clock value of their last move, so this must run once per step, before
    // any road is moved. The monitored positions must already be fresh, since the jump test
    // compares them with those of the previous step.
    movementClock_ += dt;
    ++movementSteps_;
    noteMonitoredJumps();
}

// Far vehicles are invisible and skip the player test: a road holding only far
// ones is moved on one step in kFarRoadStride (the roads take turns), which spares
// the passes most of the memory a large city's lanes and vehicle lists take. Turn
// taking assumes the monitored transforms move on smoothly: on a step where one
// appears or jumps (a respawn, a teleport) every road moves, so the vehicles
// around its new place are classified at once.
bool TrafficLaneManager::roadMoveDue(std::size_t road) const {
    if (!roadHasVehicles(road)) return false;
    // Adding the step number rotates the turns. With a stride of 4, step 5 moves far roads 3, 7
    // and 11, and step 6 moves roads 2, 6 and 10.
    return everyRoadThisStep_ || roadNearVehicles_[road] > 0 ||
           (road + movementSteps_) % kFarRoadStride == 0;
}

void TrafficLaneManager::moveRoad(std::size_t road) {
    // The step length is the time since this road last moved, so a road that skipped turns catches
    // up in one longer step. The stamp is renewed before the vehicles move, so that one joining a
    // road already moved in this step gets a lag of 0, while one joining a road still to be moved
    // gets that road's whole step as its lag.
    const float dt = float(movementClock_ - roadMovedAt_[road]);
    roadMovedAt_[road] = movementClock_;
    UpdateAIMovement(ActiveMapTrafficData->RoadData[road], dt);
}

void TrafficLaneManager::noteMonitoredJumps() {
    // A changed count sets the flag at once, as indices can then no longer be matched. Otherwise a
    // single position that moved further than kMonitoredJump is enough. Lengths are compared
    // squared, which spares a square root.
    everyRoadThisStep_ = monitoredPositions_.size() != lastMonitoredPositions_.size();
    for (std::size_t i = 0; !everyRoadThisStep_ && i < monitoredPositions_.size(); ++i)
        everyRoadThisStep_ = (monitoredPositions_[i] - lastMonitoredPositions_[i]).sqrLength() >
                             kMonitoredJump * kMonitoredJump;
    lastMonitoredPositions_ = monitoredPositions_;
}

// Example: a road last moved at 10.0 and a vehicle joins at 12.0, giving a lag of 2.0. When the
// road moves at 12.1 its step is 2.1 long, and the newcomer travels for the remaining 0.1.
float TrafficLaneManager::roadLag(int road) const {
    if (road < 0 || road >= int(roadMovedAt_.size())) return 0;
    return float(movementClock_ - roadMovedAt_[std::size_t(road)]);
}

void TrafficLaneManager::Update() {
    if (!readyToSimulate()) return;
    StepClock clock(frameStepSeconds());
    refreshMonitoredPositions();
    // The ray count and budget are renewed even when neither movement nor placement runs here,
    // because alignment done from FixedUpdate draws on the same budget.
    RaycastsThisFrame = 0;
    float k = CachedGraphicsTier != 0 ? 2.0f : 1.75f;
    // The division by 5 is done in integers before the factor is applied. With 23 near vehicles it
    // gives 4, so the budget is 8 rays, or 7 on graphics tier 0. Fewer than five near vehicles
    // give a budget of 0, and AlignToRoad then relies on its staleness rule.
    MaxRaycastsPerFrame = int(float((CalcMode0Count + CalcMode1Count + CalcMode2Count) / 5) * k);
    const bool moveHere = UpdateCalculationsOn == UpdateModes::Update;
    const bool placeHere = UpdateMovementOn == UpdateModes::Update;
    if (!moveHere && !placeHere) return;
    if (moveHere) advanceMovementClock(engine::Time::deltaTime());
    auto& roads = ActiveMapTrafficData->RoadData;
    // The roads due this frame, listed first so that each can be asked for from
    // memory well ahead of its turn: the road and its lanes (both their cache lines)
    // first, the lanes' vehicle lists a little later.
    dueRoads_.clear();
    // When movement belongs to FixedUpdate, this pass has only placement to do, and so lists just
    // the roads with near vehicles.
    for (std::size_t r = 0; r < roads.size(); ++r)
        if (moveHere ? roadMoveDue(r) : roadNearVehicles_[r] > 0) dueRoads_.push_back(r);
    constexpr std::size_t kLanesAhead = 8, kVehiclesAhead = 4;
    const std::size_t n = dueRoads_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kLanesAhead < n)
            for (const TrafficLaneData& l : roads[dueRoads_[i + kLanesAhead]].Lanes) {
                __builtin_prefetch(&l);
                __builtin_prefetch(reinterpret_cast<const char*>(&l) + 64);
            }
        if (i + kVehiclesAhead < n)
            for (const TrafficLaneData& l : roads[dueRoads_[i + kVehiclesAhead]].Lanes)
                if (!l.ActiveAIVehicles.empty()) __builtin_prefetch(l.ActiveAIVehicles.data());
        const std::size_t r = dueRoads_[i];
        // Movement comes before placement so that vehicles are put at this frame's target. The
        // near count is read again afterwards because the move may have reclassified vehicles or
        // passed them to another road.
        if (moveHere) moveRoad(r);
        // Only vehicles in modes 0 to 2 are placed.
        if (placeHere && roadNearVehicles_[r] > 0) placementPass(roads[r]);
    }
}

void TrafficLaneManager::FixedUpdate() {
    if (!readyToSimulate()) return;
    StepClock clock(frameStepSeconds());
    refreshMonitoredPositions();
    auto& roads = ActiveMapTrafficData->RoadData;
    const bool moveHere = UpdateCalculationsOn == UpdateModes::FixedUpdate;
    if (moveHere) advanceMovementClock(engine::Time::fixedDeltaTime());
    for (std::size_t r = 0; r < roads.size(); ++r) {
        // The near count is tested after the move for the same reason as in Update. A road of far
        // vehicles can be due for a move and still have nothing for the physics part below.
        if (moveHere && roadMoveDue(r)) moveRoad(r);
        if (!roadHasVehicles(r) || roadNearVehicles_[r] == 0) continue;  // no near vehicle
        TrafficRoadData& road = roads[r];
        for (TrafficLaneData& lane : road.Lanes) {
            bool roadDone = false;
            for (const AIVehicleLaneData& entry : lane.ActiveAIVehicles) {
                if (entry.CalculationMode >= 3) {
                    // With this option on, one far vehicle speaks for the whole road: the
                    // remaining entries and lanes are not visited in this pass.
                    if (ShortRoadOptimization) {
                        roadDone = true;
                        break;
                    }
                    continue;
                }
                VehicleTrafficData& car = CarObjects[std::size_t(entry.VehicleID)];
                if (!car.VehicleRigidbody) return;  // a body is gone: the whole pass ends
                // A vehicle that is off its lane and may not be moved by the lane code is driven
                // by its own handler in physics time. placeVehicle leaves such a vehicle alone.
                if (!car.IsOnRoad && !car.IsAllowedOffRoadMovement)
                    if (AICarHandler* ai = car.CarHandler.get()) ai->TrafficAIFixedUpdate();
                if (UpdateMovementOn == UpdateModes::FixedUpdate) placeVehicle(car, entry);
            }
            if (roadDone) break;
        }
    }
}

void TrafficLaneManager::placementPass(TrafficRoadData& road) {
    for (TrafficLaneData& lane : road.Lanes)
        for (const AIVehicleLaneData& entry : lane.ActiveAIVehicles) {
            if (entry.CalculationMode >= 3) {
                if (ShortRoadOptimization) return;
                continue;
            }
            placeVehicle(CarObjects[std::size_t(entry.VehicleID)], entry);
        }
}

void TrafficLaneManager::placeVehicle(VehicleTrafficData& car, const AIVehicleLaneData& entry) {
    if (entry.CalculationMode >= 3) return;
    if (!car.IsOnRoad && !car.IsAllowedOffRoadMovement) return;
    AICarHandler* ai = car.CarHandler.get();
    if (ai && ai->IsDestroyed) return;
    GameObject* obj = car.VehicleObj.get();
    if (!obj) return;
    engine::Transform& t = obj->transform();
    Vec3 lift{0, car.RideHeight, 0};
    // LastTargetPosition is a point on the ground, so the ride height is added on top. The lane
    // change offset is left out while the object still sits at the despawn position.
    Vec3 target = car.LastTargetPosition;
    if ((t.position() - DespawnCarPosition).sqrLength() >= 1e-10f &&
        (car.IsAllowedOffRoadMovement || car.IsChangingLane))
        target = target + car.LaneChangePositionOffset;
    t.setPosition(target + lift);
}

// --- movement along the lanes ---

void TrafficLaneManager::UpdateAIMovement(TrafficRoadData& CurRoad, float DeltaTime) {
    for (std::size_t li = 0; li < CurRoad.Lanes.size(); ++li) {
        TrafficLaneData& L = CurRoad.Lanes[li];
        if (L.ActiveAIVehicles.empty()) continue;
        // Progress runs from 0 to 1, so the length converts speed into progress. At full speed on
        // a lane of length 150, a step of 0.02 seconds covers 0.3 units, which adds 0.002.
        const float len = L.Bezier.GetLength(kLaneLengthAccuracy, false);
        // Walking backwards lets the current entry be erased without skipping another one. After
        // an erase, or a push into this same list, the references taken below are stale, so those
        // paths go straight to the next entry.
        for (int vi = int(L.ActiveAIVehicles.size()) - 1; vi >= 0; --vi) {
            if (vi >= int(L.ActiveAIVehicles.size())) continue;
            AIVehicleLaneData& V = L.ActiveAIVehicles[std::size_t(vi)];
            VehicleTrafficData& R = CarObjects[std::size_t(V.VehicleID)];
            // A vehicle that came onto the lane after the road's last step lives only
            // the rest of this one.
            const float dt = std::max(0.0f, DeltaTime - V.TimeBeforeJoining);
            // A lag as long as the step means that the vehicle arrived during this step from a
            // road that had already moved it. The lag is cleared either way, so it shortens one
            // step only.
            const bool joinedThisStep = V.TimeBeforeJoining > 0 && dt <= 0;
            V.TimeBeforeJoining = 0;
            if (joinedThisStep) continue;  // it was moved on its old lane this step

            // 1. The AI of vehicles near enough to matter.
            if (V.CalculationMode < 3) {
                // Tested before the handler runs, so a vehicle the player has taken gets no
                // further AI update and drops out of the lane lists.
                if (isTakenByPlayer(R)) {
                    leaveLaneNetwork(L, vi);
                    continue;
                }
                if (AICarHandler* ai = R.CarHandler.get()) ai->TrafficAIUpdate();
            }

            // 2. A vehicle off its lane: re-classified now and then, recycled when far. A
            // far vehicle is always on its lane (switched off, nothing can hit it), so
            // the far ones do not read their record here.
            if (V.CalculationMode < 3 && !R.IsOnRoad) {
                // Off its lane the progress says nothing about where the vehicle is, so the
                // distance is measured from the handler's own transform when there is one.
                if (V.TimeUntilNextDistanceCheck <= 0) {
                    Vec3 at =
                        R.CarHandler ? R.CarHandler->transform().position() : R.LastTargetPosition;
                    float delay = UpdateAICalculationMode(V, L, at);
                    if (V.CalculationMode < 3) {
                        V.TimeUntilNextDistanceCheck = delay;
                    } else {
                        // Once such a vehicle has become far it is handed back to the lane at its
                        // stored progress: the flags are reset, the handler is reset and the body
                        // is made kinematic, so that the lane code can carry it again.
                        R.IsAllowedOffRoadMovement = false;
                        R.IsOnRoad = true;
                        if (AICarHandler* ai = R.CarHandler.get()) ai->ResetVehicle();
                        if (engine::Rigidbody* body = R.VehicleRigidbody.get()) {
                            body->isKinematic = true;
                            body->useGravity = false;
                        }
                    }
                } else {
                    V.TimeUntilNextDistanceCheck -= dt;
                }
                // Under the other hit actions an off-lane vehicle stops here, which freezes its
                // progress along with its remaining timers.
                if (TrafficActionWhenHit != ActionWhenHit::SmartAIDynamicallyRejoin) continue;
            }

            // 3. Where the vehicle belongs on its lane now.
            const bool far = V.CalculationMode >= 3;
            if (!far) R.Speed = V.VehicleSpeed;
            Vec3 T;
            if (!far || V.TimeUntilNextDistanceCheck <= 0)
                T = L.Bezier.GetPosition(V.VehicleProgress, !far);
            // T is filled in for near vehicles and for far ones whose check is due, so it is valid
            // here. The flag far keeps the mode from before this call: a vehicle that turns near
            // now has a usable T for the alignment in part 5.
            if (V.TimeUntilNextDistanceCheck <= 0 && (far || R.IsOnRoad))
                V.TimeUntilNextDistanceCheck = UpdateAICalculationMode(V, L, T);

            // 4. Is the way ahead free?
            if (V.TimeUntilNextProgressCheck <= 0) {
                BlockageType b = IsVehicleInProgress(L, V.VehicleProgress, V.CalculationMode, 1.0f);
                // VehicleSpeed is a share of the cruise speed. It climbs by the elapsed seconds,
                // so a standing vehicle needs about one second of free road to reach full speed,
                // while a blockage ahead drops it to 0 at once.
                if (V.VehicleProgress < 1 && b == BlockageType::None) {
                    if (V.VehicleSpeed < 1) V.VehicleSpeed += dt;
                } else {
                    if (V.CalculationMode <= 1 && V.TimeUntilHornCanBeUsedAgain <= 0 &&
                        b == BlockageType::Player)
                        playHorn(R, V);
                    // A vehicle waiting at the end of its lane looks ahead less often the further
                    // away it is: every 0.1 seconds in mode 0, up to 1.5 in mode 3. Joining the
                    // next lane is still tried on each step in part 6.
                    if (V.VehicleProgress >= 1 && V.VehicleSpeed <= 0) {
                        static constexpr float kWait[4] = {0.1f, 0.25f, 0.5f, 1.5f};
                        V.TimeUntilNextProgressCheck = kWait[std::clamp(V.CalculationMode, 0, 3)];
                    }
                    if (V.VehicleProgress < 1) V.VehicleSpeed = 0;
                }
                // Kept for the vehicles behind, which read it in GetTrafficBlockState.
                V.LastBlockageReason = b;
            }

            // 5. Ground alignment of the vehicles that are shown.
            if (V.CalculationMode < 3 && V.VehicleSpeed > 0) AlignToRoad(R, L, V, T, dt, false);

            // 6. Progress, and the end of the lane.
            if (len > 0)
                V.VehicleProgress = engine::MoveTowards(V.VehicleProgress, 1.0f,
                                                        V.VehicleSpeed / len * dt * kCruiseSpeed);
            else
                V.VehicleProgress = 1;
            if (V.VehicleProgress >= 1) {
                // A lane that leads nowhere holds its vehicle at the end with speed 0.
                if (L.JointLanes.empty()) {
                    V.VehicleSpeed = 0;
                    V.TimeUntilNextProgressCheck = 10;
                } else {
                    // The next lane is drawn at random only after this test, so every joined lane
                    // has to accept the vehicle. One that refuses keeps it waiting at progress 1.
                    bool allAccept = true;
                    for (const JointLaneData& j : L.JointLanes) {
                        TrafficLaneData& J = GetLane(j);
                        float jLen = J.Bezier.GetLength(kLaneLengthAccuracy, false);
                        float distance = jLen > 0 ? DistanceBetweenVehicles / jLen : 1.0f;
                        if (!CanJoinLane(J, V, distance, J.RoadID != L.RoadID)) {
                            allAccept = false;
                            break;
                        }
                    }
                    if (!allAccept) {
                        V.VehicleSpeed = 0;
                        if (V.CalculationMode == 3) V.TimeUntilNextProgressCheck = 1.0f;
                        if (V.CalculationMode == 2) V.TimeUntilNextProgressCheck = 0.5f;
                    } else {
                        int pick = engine::Random::Range(0, L.JointLaneCount);
                        // The clamp keeps the index valid if JointLaneCount and the real list
                        // differ in size.
                        pick = std::clamp(pick, 0, int(L.JointLanes.size()) - 1);
                        TrafficLaneData& J = GetLane(L.JointLanes[std::size_t(pick)]);
                        // The new entry is built before the erase because V refers to the element
                        // about to go. It starts at progress 0 and carries over the speed and
                        // mode; the other state begins afresh.
                        AIVehicleLaneData moved(V.VehicleID, 0, V.VehicleSpeed, V.CalculationMode);
                        moved.TimeBeforeJoining = roadLag(J.RoadID);
                        L.ActiveAIVehicles.erase(L.ActiveAIVehicles.begin() + vi);
                        // List, lane total, per-road count and near count must change together on
                        // both lanes, as the skipping of roads and the junction rules read the
                        // counts instead of the lists. The mode counters stay as they are because
                        // the mode has not changed.
                        --L.TotalActiveAIVehicles;
                        countOnLane(L, -1);
                        J.ActiveAIVehicles.push_back(moved);
                        ++J.TotalActiveAIVehicles;
                        countOnLane(J, +1);
                        if (moved.CalculationMode < 3) {
                            countNear(L.RoadID, -1);
                            countNear(J.RoadID, +1);
                        }
                        continue;
                    }
                }
            }

            // 7. The countdowns.
            V.TimeUntilNextProgressCheck -= dt;
            V.TimeUntilNextDistanceCheck -= dt;
            V.TimeUntilHornCanBeUsedAgain -= dt;
        }
    }
}

// The pause of 1 to 5 seconds and the statistic apply even when the vehicle has no audio source.
void TrafficLaneManager::playHorn(VehicleTrafficData& car, AIVehicleLaneData& entry) {
    entry.TimeUntilHornCanBeUsedAgain = engine::Random::Range(1.0f, 5.0f);
    ++stats.hornsPlayed;
    if (engine::AudioSource* horn = car.HornAudio.get()) {
        horn->setPitch(engine::Random::Range(0.9f, 1.1f));
        horn->Play();
    }
}

bool TrafficLaneManager::isTakenByPlayer(const VehicleTrafficData& car) const {
    GameObject* obj = car.VehicleObj.get();
    // An inactive object is taken as claimed by the player unless IsHiddenFar says that this code
    // switched it off. Any code here that deactivates a vehicle must therefore set that flag, as
    // setFarHidden does.
    return obj && !obj->activeSelf() && !car.IsHiddenFar;
}

void TrafficLaneManager::leaveLaneNetwork(TrafficLaneData& lane, int index) {
    AIVehicleLaneData& entry = lane.ActiveAIVehicles[std::size_t(index)];
    // The mode is read for the counters before the erase, which invalidates entry. The record in
    // CarObjects stays, since removing it would shift the ids of the vehicles after it.
    if (entry.CalculationMode <= 3) --ModeCounter(*this, entry.CalculationMode);
    if (entry.CalculationMode < 3) countNear(lane.RoadID, -1);
    lane.ActiveAIVehicles.erase(lane.ActiveAIVehicles.begin() + index);
    --lane.TotalActiveAIVehicles;
    countOnLane(lane, -1);
}

// --- calculation modes ---

void TrafficLaneManager::setBody(VehicleTrafficData& car, bool kinematic, bool gravity,
                                 bool collisions, bool interpolate) {
    engine::Rigidbody* body = car.VehicleRigidbody.get();
    if (!body) return;
    body->interpolation = interpolate ? engine::RigidbodyInterpolation::Interpolate
                                      : engine::RigidbodyInterpolation::None;
    body->isKinematic = kinematic;
    body->useGravity = gravity;
    body->detectCollisions = collisions;
}

void TrafficLaneManager::setFarHidden(VehicleTrafficData& car, bool hidden) {
    GameObject* obj = car.VehicleObj.get();
    if (!obj) return;
    // An object that was already inactive is not marked, and only a marked one is switched on
    // again, so this cannot wake a vehicle that something else turned off.
    if (hidden && obj->activeSelf()) {
        obj->SetActive(false);
        car.IsHiddenFar = true;
    } else if (!hidden && car.IsHiddenFar) {
        car.IsHiddenFar = false;
        obj->SetActive(true);
    }
}

float TrafficLaneManager::UpdateAICalculationMode(AIVehicleLaneData& LaneData,
                                                  TrafficLaneData& CurLane, Vec3 Position) {
    // The result is the number of seconds until the next distance check. Distance is taken to the
    // nearest monitored position; with none the value stays infinite and the vehicle is classed as
    // far.
    float d2 = std::numeric_limits<float>::infinity();
    for (Vec3 p : monitoredPositions_) d2 = std::min(d2, (Position - p).sqrLength());
    const float s = CachedGraphicsTier == 0 ? 0.333f : 1.0f;
    // The limits are squared distances: 200 units for mode 3, about 141 for mode 2 and about 32
    // for mode 1. Tier 0 scales the squares, so its mode 3 starts at about 115. A vehicle 150
    // units away is thus in mode 2 on a higher tier and in mode 3 on tier 0.
    int mode = d2 >= 40000 * s ? 3 : d2 >= 20000 * s ? 2 : d2 >= 1000 * s ? 1 : 0;
    // The common case of a vehicle that stays far leaves before its record in CarObjects is
    // touched.
    if (mode == 3 && LaneData.CalculationMode == 3) return 0.5f;
    VehicleTrafficData& car = CarObjects[std::size_t(LaneData.VehicleID)];
    const bool onLane = car.IsOnRoad;

    if (mode == LaneData.CalculationMode) {
        switch (mode) {
            case 3:
                return 0.5f;
            case 2:
                if (!onLane) return 3.0f;
                // A step of 1.0 makes the easing factor in AlignToRoad 1, so height and facing are
                // corrected in full.
                AlignToRoad(car, CurLane, LaneData, Position, 1.0f, false);
                return 0.2f;
            case 1:
                return onLane ? 0.05f : 3.0f;
            default:
                return 5.0f;
        }
    }

    if (LaneData.CalculationMode <= 3) --ModeCounter(*this, LaneData.CalculationMode);
    ++ModeCounter(*this, mode);
    const bool wasNear = LaneData.CalculationMode < 3, isNear = mode < 3;
    // The near count changes only when the line between modes 2 and 3 is crossed; a move from 0 to
    // 2 leaves it alone.
    if (wasNear != isNear) countNear(CurLane.RoadID, isNear ? +1 : -1);
    // Stored before placeOnLane is called, because AlignToRoad reads the mode from the entry and
    // for a far one would only note the position.
    LaneData.CalculationMode = mode;
    AICarHandler* ai = car.CarHandler.get();
    auto wheels = [&](bool on) {
        if (ai) ai->SetWheelCollidersActive(on);
    };
    auto placeOnLane = [&] {
        // The forced ray and the full step put the vehicle on the ground at once instead of easing
        // it there from an outdated height.
        AlignToRoad(car, CurLane, LaneData, Position, 1.0f, true);
        if (GameObject* obj = car.VehicleObj.get())
            obj->transform().setPosition(car.LastTargetPosition + Vec3{0, car.RideHeight, 0});
    };

    if (mode == 3) {
        setBody(car, true, false, false, false);
        wheels(false);
        if (TrafficActionWhenFar == ActionWhenFar::MoveInactiveUnderground)
            if (GameObject* obj = car.VehicleObj.get())
                obj->transform().setPosition(DespawnCarPosition);
        // Far vehicles are switched off whole, so bodies, wheels and meshes cost nothing.
        setFarHidden(car, true);
        return 0.5f;
    }

    setFarHidden(car, false);
    if (mode == 2 && TrafficActionWhenFar == ActionWhenFar::DisableObject && !car.VehicleRigidbody)
        if (GameObject* obj = car.VehicleObj.get())
            car.VehicleRigidbody = obj->AddComponent<engine::Rigidbody>();
    // Off its lane a vehicle is a free body with gravity, collisions and wheels, and it is not put
    // back on the lane here. Its checks come less often in modes 1 and 2 than those of a vehicle
    // on its lane.
    if (!onLane) {
        setBody(car, false, true, true, mode == 0);
        wheels(true);
        return mode == 0 ? 5.0f : 3.0f;
    }
    // On the lane the body is kinematic and the wheel colliders are off, because position comes
    // from the curve. Mode 2 has no collisions, mode 1 adds them, and mode 0 adds interpolation as
    // well.
    switch (mode) {
        case 2:
            setBody(car, true, false, false, false);
            wheels(false);
            placeOnLane();
            return 0.2f;
        case 1:
            setBody(car, true, false, true, false);
            wheels(false);
            placeOnLane();
            return 0.05f;
        default:
            placeOnLane();
            setBody(car, true, false, true, true);
            wheels(false);
            return 5.0f;
    }
}

// --- ground alignment ---

void TrafficLaneManager::AlignToRoad(VehicleTrafficData& CurCarData, TrafficLaneData& CurLane,
                                     AIVehicleLaneData& CurVehicleLaneData,
                                     Vec3 WantedVehiclePosition, float DeltaTime,
                                     bool ForceRaycast) {
    VehicleTrafficData& R = CurCarData;
    GameObject* obj = R.VehicleObj.get();
    if (!obj) return;
    const Vec3 W = WantedVehiclePosition;
    const int mode = CurVehicleLaneData.CalculationMode;
    // A far vehicle is not shown, so the wanted point is stored without a ray or any rotation.
    if (mode >= 3) {
        R.LastTargetPosition = W;
        return;
    }
    engine::Transform& t = obj->transform();
    const bool onLane = R.IsOnRoad;
    const Quat rotation = t.rotation();
    const float wantedYaw = YawOf(CurLane.Bezier.GetDirection(CurVehicleLaneData.VehicleProgress));
    const float delta = engine::DeltaAngle(YawOf(rotation), wantedYaw);
    // The share of the remaining error corrected in this call. A step of 0.02 gives 0.2, and any
    // step of 0.1 or longer corrects all of it.
    const float f = engine::Clamp01(DeltaTime * 10);
    float h = W.y;
    Vec3 up = rotation * Vec3::up();

    if (!NeverRaycast) {
        R.LastYBezierPos = W.y;
        bool cast = ForceRaycast;
        // A ray is due after mode + 1 steps without a hit, so nearer vehicles are checked more
        // often. With steady steps and budget to spare, mode 0 casts on every second call: the
        // first call after a hit finds a time of 0 and only adds its step.
        if (!cast && !OnlyRaycastWhenActivated &&
            R.TimeSinceLastValidRaycast >= float(mode + 1) * DeltaTime) {
            // Mode 0 may use twice the budget. Past the limit a vehicle still casts once its last
            // hit is more than 5 steps old, or 6 if rays were already spent this frame, so none is
            // starved for good.
            bool overBudget = mode == 0 ? RaycastsThisFrame >= 2 * MaxRaycastsPerFrame
                                        : RaycastsThisFrame >= MaxRaycastsPerFrame;
            if (!overBudget)
                cast = true;
            else
                cast =
                    R.TimeSinceLastValidRaycast > (RaycastsThisFrame > 0 ? 6.0f : 5.0f) * DeltaTime;
        }
        engine::RaycastHit hit;
        bool hitGround = false;
        if (cast) {
            ++RaycastsThisFrame;
            // The ray starts 10 units above the curve and reaches 20 below it, so the ground may
            // lie somewhat off the curve's height.
            hitGround =
                engine::Physics::Raycast(W + Vec3{0, 10, 0}, Vec3::down(), hit, 30.0f, RoadLayer);
        }
        if (hitGround) {
            if (onLane) up = hit.normal;
            // With an old height of 4, a hit at 5 and f at 0.2 the new height is 4.2; a forced ray
            // goes straight to 5.
            h = ForceRaycast ? hit.point.y : R.LastYPoint + f * (hit.point.y - R.LastYPoint);
            R.TimeSinceLastValidRaycast = 0;
            R.RaycastUpVector = hit.normal;
            R.LastYPoint = h;
            R.RaycastYPoint = hit.point.y;
        } else {
            // Without a hit, or on calls that cast no ray, the height goes on easing toward the
            // last ground found, which keeps the motion smooth between rays.
            R.TimeSinceLastValidRaycast += DeltaTime;
            if (onLane) up = R.RaycastUpVector;
            R.LastYPoint = engine::Lerp(R.LastYPoint, R.RaycastYPoint, f);
            h = R.LastYPoint;
        }
    }

    // Off the lane the rotation is left to physics and the handler.
    if (onLane) {
        if (NeverRaycast && ForceRaycast) up = Vec3::up();
        // Stand on the ground's normal, then turn toward the lane's facing about the new up.
        Quat tilted = Quat::FromToRotation(rotation * Vec3::up(), up) * rotation;
        t.setRotation(tilted * Quat::AngleAxis(f * delta, Vec3::up()));
    }

    if (mode == 0) {
        // One full wheel turn a second at full speed: a step of 0.02 turns the wheels by 7.2
        // degrees.
        const float spin = DeltaTime * 360.0f * CurVehicleLaneData.VehicleSpeed;
        for (const auto& w : R.Wheels)
            if (GameObject* wheel = w.get())
                wheel->transform().setLocalRotation(wheel->transform().localRotation() *
                                                    Quat::AngleAxis(spin, Vec3::right()));
    }
    // This stores the ground target without moving the object. placeVehicle or placeOnLane applies
    // it and adds the ride height.
    R.LastTargetPosition = {W.x, h, W.z};
}

// --- blockage and joining ---

BlockageType TrafficLaneManager::GetTrafficBlockState(const TrafficLaneData& SelectedLane,
                                                      float MinProgress, float MaxProgress) const {
    for (const AIVehicleLaneData& e : SelectedLane.ActiveAIVehicles) {
        // Both ends are excluded, so a vehicle asking from its own progress does not find itself.
        if (!(e.VehicleProgress > MinProgress && e.VehicleProgress < MaxProgress)) continue;
        if (!StopForOffRoadCars && !CarObjects[std::size_t(e.VehicleID)].IsOnRoad) continue;
        // A Player reason is passed back along a queue: a vehicle behind one that the player
        // stopped also reports Player and may sound its horn. The first match in list order
        // decides, not the nearest one.
        return e.LastBlockageReason == BlockageType::Player ? BlockageType::Player
                                                            : BlockageType::AI;
    }
    return BlockageType::None;
}

BlockageType TrafficLaneManager::IsVehicleInProgress(TrafficLaneData& SelectedLane,
                                                     float MinProgress, int CalculationMode,
                                                     float DistanceMultiplier) {
    const float len = SelectedLane.Bezier.GetLength(kLaneLengthAccuracy, false);
    const float gap = len > 0 ? DistanceBetweenVehicles / len : 1.0f;
    // With a length of 100 and a spacing of 10, a vehicle at 0.95 looks up to 1.05. A value of 1
    // or more means that the gap reaches into the joined lanes.
    const float MaxProgress = MinProgress + gap * DistanceMultiplier;
    BlockageType b = GetTrafficBlockState(SelectedLane, MinProgress, MaxProgress);
    if (b != BlockageType::None) return b;
    // Modes 2 and above stop after the vehicles on their own lane.
    if (CalculationMode > 1) return BlockageType::None;

    for (Vec3 player : monitoredPositions_) {
        if (MaxProgress >= 1 && !SelectedLane.JointLanes.empty()) {
            for (const JointLaneData& j : SelectedLane.JointLanes) {
                TrafficLaneData& J = GetLane(j);
                float jLen = J.Bezier.GetLength(kLaneLengthAccuracy, false);
                // The lower bound of -1 lets a vehicle at exactly progress 0 count, which the open
                // range would otherwise leave out.
                BlockageType jb = GetTrafficBlockState(
                    J, -1.0f, jLen > 0 ? DistanceBetweenVehicles / jLen : 1.0f);
                if (jb != BlockageType::None) return jb;
            }
        }
        // Mode 1 looks into the joined lanes but skips the geometric player test.
        if (CalculationMode == 1) continue;

        // The player test: P between the vehicle and the end of its gap, inside the lane band.
        const Vec2 P = GetVector2NoY(player);
        const Vec3 s3 = SelectedLane.Bezier.GetPosition(MinProgress, true);
        const Vec3 e3 = SelectedLane.Bezier.GetPosition(MaxProgress, true);
        const Quat sRot = SelectedLane.Bezier.GetDirection(MinProgress);
        const Quat eRot = SelectedLane.Bezier.GetDirection(MaxProgress);
        const Vec2 S = GetVector2NoY(s3), E = GetVector2NoY(e3);
        const Vec2 sFwd = GetVector2NoY(sRot * Vec3::forward());
        const Vec2 eFwd = GetVector2NoY(eRot * Vec3::forward());
        const Vec2 sRight = GetVector2NoY(sRot * Vec3::right());
        const Vec2 eRight = GetVector2NoY(eRot * Vec3::right());
        auto dot = [](Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; };
        auto unit = [](Vec2 v) {
            float l = v.length();
            // A player exactly on one of the two points gives a zero vector. Its dot product is 0,
            // which passes both direction tests below.
            return l > 1e-9f ? v / l : Vec2{};
        };
        const bool aheadOfStart = dot(sFwd, unit(P - S)) >= 0;
        const bool beforeEnd = dot(eFwd, unit(P - E)) <= 0;
        auto insideBand = [&](Vec2 centre, Vec2 right) {
            // LaneWidth is applied to each side of the centre line, so the band is twice as wide.
            // With a width of 3, a player 2 units to the right gives -1 against the right edge and
            // 5 against the left, and is inside.
            Vec2 rightEdge = centre + right * LaneWidth, leftEdge = centre - right * LaneWidth;
            return dot(right, P - rightEdge) <= 0 && dot(right, P - leftEdge) >= 0;
        };
        // On a bend the bands at the two ends point different ways, and lying in either one is
        // enough.
        if (aheadOfStart && beforeEnd && (insideBand(S, sRight) || insideBand(E, eRight)))
            return BlockageType::Player;
    }
    return BlockageType::None;
}

bool TrafficLaneManager::CanJoinLane(TrafficLaneData& NewLane,
                                     const AIVehicleLaneData& CurVehicleLaneData, float CarDistance,
                                     bool IsRoadChange) {
    if (!IsRoadChange)
        return IsVehicleInProgress(NewLane, CurVehicleLaneData.VehicleProgress - 2 * CarDistance,
                                   CurVehicleLaneData.CalculationMode, 1.0f) == BlockageType::None;
    TrafficRoadData& road = ActiveMapTrafficData->RoadData[std::size_t(NewLane.RoadID)];
    if (road.RoadClosed || road.KeptClear) return false;
    if (road.IntersectionID < 0) {
        // Mode 0 is passed whatever the vehicle's own mode, so entering an ordinary road gets the
        // full test with joined lanes and players.
        BlockageType b = IsVehicleInProgress(NewLane, 0, 0, 1.0f);
        return b == BlockageType::None || b == BlockageType::PlayerSiren;
    }
    // The junction rules, answered from the per-road counts instead of a walk over its lanes.
    const auto r = std::size_t(NewLane.RoadID);
    if (NewLane.WaitForClearIntersection) {
        // The lane's own vehicles are taken out of the blocking count, so they do not hold up one
        // another. With 3 counted and 3 of them on this lane the way is clear; a fourth on another
        // blocking lane closes it. A lane marked DontWaitForThisLane subtracts nothing.
        const int own = NewLane.DontWaitForThisLane ? 0 : int(NewLane.ActiveAIVehicles.size());
        return roadBlockingLaneVehicles_[r] - own == 0;
    }
    if (NewLane.DontWaitForThisLane) return true;
    // Any other lane of the junction opens only while the road's count of waiting-lane vehicles is
    // 0. This depends on countOnLane being called with each change to a lane's list.
    return roadWaitingLaneVehicles_[r] == 0;
}
