#include "game/racing/TorviAI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_WheelCollider.h"
#include "game/drive/WorldEdge.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/racing/playerPosition.h"

using engine::GameObject;
using engine::Vec3;

namespace {
constexpr float kRespawnLift = 1.1f;
constexpr float kStuckWait = 1.5f;
constexpr float kStoppedSpeed = 2;  // km/h: stop braking ends below it
constexpr int kRespawnTries = 4;    // waypoints tried, back (or on, for a stuck car) from the first
constexpr float kCarClearance = 3;  // m around a respawn spot that must be free of cars
// degrees off the nose: the steering target is behind the car's shoulder
constexpr float kTurningBack = 60;
constexpr float kClearAhead = 6;  // m on from a stuck car's respawn spot that must be free too
}  // namespace

void TorviAI::Awake() {
    car = GetComponent<engine::RCC_CarControllerV3>();
    if (car) {
        car->AIController = true;
        car->AiCar = this;
    }
    if (randomStats) RandomStats();
}

void TorviAI::RandomStats() {
    if (car) car->highspeedsteerAngle = engine::Random::Range(steeringMinAngle, steeringMaxAngle);
    startWait = engine::Random::Range(startWaitMin, startWaitMax);
    waitStart = true;
}

void TorviAI::GoOptimization() {
    if (NoWheelRaycast || NoWheelSlip || NoWheelSmoke) {
        engine::Transform* holder = transform().Find("Wheel Colliders");
        for (int i = 0; holder && i < 4 && i < holder->childCount(); ++i) {
            auto* wheel =
                holder->GetChild(i)->gameObject().GetComponent<engine::RCC_WheelCollider>();
            wheels[i] = wheel;
            if (!wheel) continue;
            wheel->noRays = NoWheelRaycast;
            wheel->noSlip = NoWheelSlip;
            wheel->noSmoke = NoWheelSmoke;
        }
    }
    if (NoDamage && car) car->useDamage = false;
}

void TorviAI::Start() {
    GoOptimization();
    if (!moveWays || !wayHolder) return;
    target2 = wayHolder->objectAt(nPass);
    if (randomZPoint || lineOffset != 0) {
        zPoint = GameObject::Create("Zpoint " + gameObject().name());
        target = zPoint;
        changeZpoint();
    } else {
        target = wayHolder->objectAt(nWay);
    }
}

void TorviAI::changeZpoint() {
    Waypoint* point = wayHolder ? wayHolder->at(nWay) : nullptr;
    if (!zPoint || !point) return;
    zPoint->transform().SetParent(&point->transform(), false);
    if (!randomZPoint) {
        const engine::Transform& at = point->transform();
        zPoint->transform().setPosition(at.position() + at.right() * lineOffset);
        return;
    }
    engine::Bounds box = point->box();
    Vec3 lo = box.min(), hi = box.max();
    zPoint->transform().setLocalPosition({engine::Random::Range(lo.x, hi.x),
                                          engine::Random::Range(lo.y, hi.y),
                                          engine::Random::Range(lo.z, hi.z)});
}

void TorviAI::Update() {
    if (!waitStart) {
        applyInputs();
        getInfo();
        if (limitSpeed && !goCarStop) limitTheSpeed();
        if (moveTarget && target) steer = steeringTo(*target);
        if (moveWays) followWays();
        if (goCarStop) StopingCar();
        resetingCar();
    }
    if (!finishedRace) progress();
    WaitingBeforeStart();
}

void TorviAI::applyInputs() {
    if (!car) return;
    if (drive) car->gasInput = accel;
    car->brakeInput = brake;
    car->steerInput = steer;
}

void TorviAI::getInfo() {
    if (car) speed = car->speed;
}

bool TorviAI::turnAhead() const {
    // NextAngle is 90 on a straight, below it where the road bends right and
    // above it where it bends left, by as much as the bend.
    return angleNow <= maxAngleLimite || angleNow >= 180 - maxAngleLimite;
}

void TorviAI::limitTheSpeed() {
    // A car that ran past its point turns back at the speed of a bend: at a
    // straight's speed it would circle the point for ever, never reaching it.
    const bool turningBack = std::abs(angleY) > kTurningBack;
    const float limit = turningBack ? std::min(maxSpeed, maxSpeedAtTurn) : maxSpeed;
    if (speed > limit) {
        // Over the limit: brake for a turn ahead, lift off on a straight.
        accel = 0;
        if (brakeOnTurn) brake = turnAhead() || turningBack ? 1.0f : 0.0f;
    } else {
        accel = 1;
        brake = 0;
    }
}

float TorviAI::steeringTo(const GameObject& to) const {
    Vec3 local = transform().InverseTransformPoint(to.transform().position());
    float bearing = std::atan2(local.x, local.z) * engine::kRad2Deg;
    float s = engine::Clamp(bearing * sensivity, -1.0f, 1.0f);
    return speed >= 0 ? s : -s;
}

void TorviAI::followWays() {
    if (!target) return;
    Vec3 local = transform().InverseTransformPoint(target->transform().position());
    angleY = std::atan2(local.x, local.z) * engine::kRad2Deg;
    steer = steeringTo(*target);
    distNow = engine::Distance(transform().position(), target->transform().position());
    if (distNow >= changeDist || !wayHolder) return;
    if (nWay < wayHolder->lastIndex()) {
        nWay += 1;
        if (changeSpeedByPos) randomLimite();
        moveTargetOn();
    } else if (stopAfterLatestWaypoint) {
        moveWays = false;
        goCarStop = true;
    } else if (!loopMove) {
        // Off the end of an open track: no more steering; the last inputs stay.
        moveWays = false;
        moveTarget = false;
        target = nullptr;
    } else {
        nWay = 0;
        moveTargetOn();
    }
}

void TorviAI::moveTargetOn() {
    if (zPoint)
        changeZpoint();
    else
        target = wayHolder->objectAt(nWay);
}

void TorviAI::randomLimite() {
    if (Waypoint* point = wayHolder ? wayHolder->at(nWay) : nullptr) angleNow = point->NextAngle;
    // The sharpest bend of the points looked ahead to (the farthest from a straight's 90).
    for (int ahead = 1; wayHolder && ahead <= turnLookAhead; ++ahead) {
        int index = nWay + ahead;
        if (index > wayHolder->lastIndex()) {
            if (!loopMove) break;
            index -= wayHolder->lastIndex() + 1;
        }
        Waypoint* point = wayHolder->at(index);
        if (point && std::abs(point->NextAngle - 90) > std::abs(angleNow - 90))
            angleNow = point->NextAngle;
    }
    if (turnAhead())
        maxSpeed = engine::Random::Range(minSpeedAtTurn, maxSpeedAtTurn);
    else if (position == 1)
        maxSpeed = engine::Random::Range(liderMinRandLimitSpeed, liderMaxRandLimitSpeed);
    else
        maxSpeed = engine::Random::Range(minRandLimitSpeed, maxRandLimitSpeed);
}

void TorviAI::StopingCar() {
    if (speed > kStoppedSpeed) {
        accel = 0;
        brake = 1;
    } else {
        brake = 0;
    }
}

void TorviAI::StartingCar() {
    drive = true;
    goCarStop = false;
}

void TorviAI::WaitingBeforeStart() {
    if (startWait > 0)
        startWait -= engine::Time::deltaTime();
    else
        waitStart = false;
}

void TorviAI::progress() {
    // Without the waypoint to measure to there is no progress to keep (an
    // opponent off the waypoints, or one that has not started yet).
    if (!target2 || !wayHolder) return;
    distWayPosNow = engine::Distance(transform().position(), target2->transform().position());
    PositionScore = passedWay - distWayPosNow / 1000;
    if (distWayPosNow < distWayPos) passProgressPoint();
    if (PositionScore >= WinScore) {
        moveWays = false;
        finishedRace = true;
        goCarStop = true;
        finishPlace = position;
        PositionScore += TorviAI::kFinishedBonus;
    }
}

void TorviAI::passProgressPoint() {
    if (nPass < wayHolder->lastIndex()) {
        nPass += 1;
        passedWay += 1;
        target2 = wayHolder->objectAt(nPass);
    } else if (loopMove) {
        nPass = 0;
        target2 = wayHolder->objectAt(0);
    }
}

void TorviAI::resetingCar() {
    if (worldEdge && worldEdge->IsOff(transform().position())) {
        Respawn();
        return;
    }
    if (finishedRace || goCarStop || !useAutoReset || PositionScore <= 3) return;
    if (speed < minSpeedResp || inWater) {
        waitResp -= engine::Time::deltaTime();
        if (waitResp <= 0) {
            if (inWater)
                Respawn();
            else
                RespawnPastTheBlocker();
        }
    } else {
        waitResp = kStuckWait;
    }
}

GameObject* TorviAI::respawnPoint() const {
    if (!wayHolder) return nullptr;
    int n = wayHolder->lastIndex() + 1;
    int first = nWay > 0 ? nWay - 1 : wayHolder->lastIndex();
    // The point before the one steered to; when another car stands there (one
    // that got stuck there too), a point further back, so no car lands on another.
    for (int back = 0; back < kRespawnTries; ++back) {
        int index = first - back;
        if (index < 0) index = loopMove ? index + n : 0;
        GameObject* point = wayHolder->objectAt(index);
        if (point && spotIsClear(point->transform().position() + Vec3{0, kRespawnLift, 0}))
            return point;
    }
    return wayHolder->objectAt(first);
}

bool TorviAI::spotIsClear(Vec3 at) const {
    const engine::Rigidbody* own = GetComponent<engine::Rigidbody>();
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, kCarClearance)) {
        const engine::Rigidbody* body = c->attachedRigidbody();
        if (body && body != own) return false;
    }
    return true;
}

void TorviAI::Respawn() {
    const char* why = inWater                                                 ? " was in the water"
                      : worldEdge && worldEdge->IsOff(transform().position()) ? " left the world"
                                                                              : " was stuck";
    comeBackAt(respawnPoint(), why);
}

void TorviAI::RespawnPastTheBlocker() {
    if (!wayHolder) return;
    const int n = wayHolder->lastIndex() + 1;
    for (int ahead = 0; ahead < kRespawnTries; ++ahead) {
        int index = nWay + ahead;
        if (index >= n) {
            if (!loopMove) break;
            index -= n;
        }
        GameObject* point = wayHolder->objectAt(index);
        if (!point) continue;
        const engine::Transform& at = point->transform();
        const Vec3 lift{0, kRespawnLift, 0};
        if (!spotIsClear(at.position() + lift) ||
            !spotIsClear(at.position() + at.forward() * kClearAhead + lift))
            continue;
        // The points between count as passed, for the race's ranking too.
        passProgressPointsUpTo(index);
        if (auto* tracker = GetComponent<playerPosition>()) tracker->PassPointsUpTo(index);
        // On from the point it lands at.
        if (index < n - 1 || loopMove) {
            nWay = index < n - 1 ? index + 1 : 0;
            if (changeSpeedByPos) randomLimite();
            moveTargetOn();
        }
        comeBackAt(point, " was stuck");
        return;
    }
    // Nothing clear ahead: back behind, as from the water.
    Respawn();
}

void TorviAI::passProgressPointsUpTo(int index) {
    if (!wayHolder || !target2) return;
    const int n = wayHolder->lastIndex() + 1;
    int steps = loopMove ? (index - nPass + n) % n : index - nPass;
    // Progress measured to a point already past it: nothing to pass.
    if (steps < 0 || steps > n / 2) return;
    while (steps-- > 0) passProgressPoint();
}

void TorviAI::comeBackAt(GameObject* point, const char* why) {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    inWater = false;
    waitResp = kStuckWait;
    if (!point) return;
    engine::Debug::Log(gameObject().name() + why + ": back on the track at " + point->name());
    Vec3 at = point->transform().position() + Vec3{0, kRespawnLift, 0};
    // Face the random point; an opponent without one faces its steering target.
    GameObject* facing = zPoint ? zPoint.get() : target.get();
    engine::Quat heading = point->transform().rotation();
    if (facing) {
        Vec3 to = facing->transform().position() - at;
        to.y = 0;
        if (to.sqrLength() > 1e-6f) heading = engine::Quat::LookRotation(to.normalized());
    }
    transform().SetPositionAndRotation(at, engine::Quat::Euler(0, heading.eulerAngles().y, 0));
}

void TorviAI::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Water")) inWater = true;
}
