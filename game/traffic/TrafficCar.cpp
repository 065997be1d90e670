/*
 * Steers a traffic car along a chain of waypoints by handing its car AI one target at a time.
 * Start finds the first point, and from then on Update measures the distance to the target and
 * lets chooseNext replace it when the car is close. The target, its index and the chain are
 * changed together there, since a branch can move the car onto another chain. The AI learns of a
 * new target only through aim.
 */
#include "game/traffic/TrafficCar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/traffic/CarAIControl.h"
#include "game/traffic/InstDestroyTraffic.h"

using engine::Vec3;

void TrafficCar::Start() {
    carTorvi = GetComponent<engine::RCC_CarControllerV3>();
    if (carTorvi) maxSpeed = carTorvi->maxspeed;
    if (!aiControl) aiControl = GetComponent<CarAIControl>();
    Waypoints_Holder* holder = wayHolder.get();
    Waypoint* first = holder ? holder->at(CurrentWayPoint) : nullptr;
    // Without a first point the car is braked and the component disabled, so Update never runs
    // without a target.
    if (!first) {
        engine::Debug::LogError("TrafficCar: no waypoint " + std::to_string(CurrentWayPoint) +
                                " to start from; the car stays put");
        goBrake(false);
        setEnabled(false);
        return;
    }
    wayPoint = first;
    // The car is aimed past its starting point at once: starting at index 0 of a plain chain, its
    // first target is point 1.
    chooseNext();
    if (!SetFirstPoint)
        if (auto* life = GetComponent<InstDestroyTraffic>()) {
            life->SPLook = wayPoint ? &wayPoint->gameObject() : nullptr;
            life->SpawnLocate();
            life->canSetPos = true;
            SetFirstPoint = true;
        }
}

void TrafficCar::Update() {
    Waypoint* target = wayPoint.get();
    if (!target) return;
    nowDistance = (target->transform().position() - transform().position()).length();
    if (nowDistance < changeDistance) chooseNext();
}

void TrafficCar::chooseNext() {
    Waypoints_Holder* holder = wayHolder.get();
    Waypoint* target = wayPoint.get();
    if (!holder || holder->waypoints.empty()) return;
    // TurnPointNow is still set when the car reaches the point a branch led to. That point's own
    // branches are then passed over and the car goes one point along the chain, which clears the
    // flag for the next junction.
    if (!target || target->Turns.empty() || TurnPointNow) {
        CurrentWayPoint = CurrentWayPoint + 1 > holder->lastIndex() ? 0 : CurrentWayPoint + 1;
        TurnPointNow = false;
        wayPoint = holder->at(CurrentWayPoint);
        aim();
        return;
    }
    TurnPointNow = true;
    const int branches = int(target->Turns.size());
    int k;
    if (KnowPath) {
        // With path {1, 0} the first junction takes branch 1 and the second branch 0. pathNow is
        // then 2, so a looping path starts again at 0, and otherwise later junctions are chosen at
        // random.
        k = pathNow < int(path.size()) ? path[std::size_t(pathNow)] : 0;
        ++pathNow;
        if (pathNow >= int(path.size())) {
            if (loopPath)
                pathNow = 0;
            else
                KnowPath = false;
        }
        if (k < 0 || k >= branches) {
            engine::Debug::LogError("TrafficCar: the path asks for branch " + std::to_string(k) +
                                    " of " + std::to_string(branches) + "; taking the first");
            k = 0;
        }
    } else {
        k = engine::Random::Range(0, branches);
    }
    Waypoint* branch = target->Turns[std::size_t(k)].get();
    Waypoints_Holder* next = branch ? branch->holder.get() : nullptr;
    if (!next || next->waypoints.empty()) {
        engine::Debug::LogError("TrafficCar: a branch leads to no chain; staying on this one");
        TurnPointNow = false;
        return;
    }
    wayHolder = next;
    // The branch point's number is the index of the point after it; past the last
    // point that is the chain's first.
    CurrentWayPoint = branch->id % int(next->waypoints.size());
    wayPoint = next->at(CurrentWayPoint);
    aim();
}

void TrafficCar::aim() {
    if (CarAIControl* ai = aiControl.get())
        ai->SetTarget(wayPoint ? &wayPoint->gameObject() : nullptr);
}

void TrafficCar::goBrake(bool CanDriving) {
    // Looks the AI up itself when aiControl is not set, so it also works before Start has run.
    CarAIControl* ai = aiControl ? aiControl.get() : GetComponent<CarAIControl>();
    if (!ai) return;
    ai->driving = CanDriving;
    ai->brakeSensitivity = CanDriving ? 2.0f : 5000.0f;
}

void TrafficCar::changeWay() {
    Waypoint* target = wayPoint.get();
    if (!target) return;
    Vec3 to = target->transform().position() - transform().position();
    // Height is dropped so a target above or below does not affect the heading. A car within about
    // a millimetre of the target on the ground has no usable direction and keeps its rotation.
    to.y = 0;
    if (to.sqrLength() < 1e-6f) return;
    // Yaw is measured from +z towards +x: a target straight along +x gives atan2(1, 0), or 90
    // degrees. Pitch and roll are kept.
    const float yaw = std::atan2(to.x, to.z) * engine::kRad2Deg;
    const Vec3 e = transform().rotation().eulerAngles();
    transform().setRotation(engine::Quat::Euler(e.x, yaw, e.z));
}
