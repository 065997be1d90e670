/*
 * Runs a repeating cycle that puts waypoint cars near the camera. checkerStep moves the checker
 * box and sets canSpawn; after a short wait spawnStep reads what the checkers found, creates cars
 * and clears canSpawn until the next move. respawnStep cuts the cycle short when the player's car
 * jumps to another place. countCars ties the spawner to its cars: InstantiateAiCar raises it and
 * InstDestroyTraffic::Remove lowers it.
 */
#include "game/traffic/TorviFastTraffic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/traffic/InstDestroyTraffic.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/changeBySpeed.h"
#include "game/traffic/checkerBox.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

bool TorviFastTraffic::desibleSpawn = false;
bool TorviFastTraffic::inMission = false;

void TorviFastTraffic::Awake() {
    // Static values outlive a scene, so each new spawner starts from a clean state; whoever sets
    // them must do so afterwards.
    desibleSpawn = false;
    inMission = false;
    wayholders.clear();
    if (engine::Transform* ways = transform().Find("Ways"))
        for (engine::Transform* child : ways->children())
            if (auto* holder = child->gameObject().GetComponent<Waypoints_Holder>())
                wayholders.emplace_back(holder);
}

void TorviFastTraffic::Update() {
    // The order matters: a jump first cancels a pending spawn, so spawnStep cannot use waypoints
    // found at the old place, and checkerStep then moves the box in the same frame.
    respawnStep();
    spawnStep();
    checkerStep();
    testSpawnStep();
}

// The explicit player wins; otherwise the chase camera's car is used. Null means that no car is
// known, and nearPlayer then blocks nothing.
GameObject* TorviFastTraffic::playerCar() const {
    if (GameObject* p = player.get()) return p;
    GameObject* camera = PlayerCamera.get();
    auto* chase = camera ? camera->GetComponent<engine::RCC_Camera>() : nullptr;
    engine::RCC_CarControllerV3* car = chase ? chase->playerCar.get() : nullptr;
    return car ? &car->gameObject() : nullptr;
}

bool TorviFastTraffic::nearPlayer(Vec3 at) const {
    GameObject* car = playerCar();
    return car && (car->transform().position() - at).length() < clearRadius;
}

void TorviFastTraffic::respawnStep() {
    GameObject* car = playerCar();
    if (!car) {
        // Forgetting the car keeps its next appearance from counting as a jump.
        lastCar_ = nullptr;
        return;
    }
    const Vec3 at = car->transform().position();
    // Only the same car can jump; a switch to another car just restarts the tracking. At 60 frames
    // a second, 15 m in one frame would be 900 m/s, far beyond driving.
    const bool jumped = lastCar_.get() == car && (at - lastCarAt_).length() > respawnJump;
    lastCar_ = car;
    lastCarAt_ = at;
    if (!jumped) return;
    // Cars that belong to another spawner are left alone.
    for (InstDestroyTraffic* other : world().FindObjectsOfType<InstDestroyTraffic>())
        if (other->trafficManager.get() == this && nearPlayer(other->transform().position()))
            other->Remove();
    // The checkers go round the new place now rather than at their next move.
    repiatNow = 0;
    canSpawn = false;
}

void TorviFastTraffic::checkerStep() {
    GameObject* box = posChecker.get();
    if (!box) return;
    if (desibleSpawn) {
        // Moves the box far away once, not every frame; parked_ remembers that it was done.
        if (!parked_) box->transform().setPosition({kParked, kParked, kParked});
        parked_ = true;
        return;
    }
    parked_ = false;
    repiatNow -= engine::Time::deltaTime();
    if (repiatNow > 0) return;
    repiatNow = RepiatTime;
    // Old finds are dropped before the move, so a checker that meets nothing at the new place
    // offers no stale waypoint.
    for (const auto& checker : posCheckers)
        if (checker) checker->Forget();
    GameObject* camera = PlayerCamera.get();
    if (!camera) return;
    // Off, moved, on again: the checkers meet the waypoints at the new place afresh.
    const Vec3 at = camera->transform().position();
    const float yaw = camera->transform().rotation().eulerAngles().y;
    box->SetActive(false);
    // Only the camera's yaw is used and the height is 0, so the box stays level however the camera
    // tilts.
    box->transform().SetPositionAndRotation({at.x, 0, at.z}, Quat::Euler(0, yaw, 0));
    box->SetActive(true);
    canSpawn = true;
    waitAfterMoveNow = waitAfterMove;
}

void TorviFastTraffic::spawnStep() {
    if (desibleSpawn || !canSpawn) return;
    // The wait gives the checkers time to meet waypoints. The frame that uses up the rest still
    // returns, so cars appear in the next one at the earliest.
    if (waitAfterMoveNow > 0) {
        waitAfterMoveNow -= engine::Time::deltaTime();
        return;
    }
    if (useChangeBySpeed)
        if (::changeBySpeed* speedSwitch = changeBySpeed.get()) speedSwitch->checkPosio();
    for (const auto& checker : posCheckers) {
        if (!checker || !checker->SpawnPoint) continue;
        if (aiCarInst.empty()) break;
        if (nearPlayer(checker->SpawnPoint->transform().position())) continue;
        const int car = engine::Random::Range(0, int(aiCarInst.size()));
        // Checkers number holders and waypoints from 1, while InstantiateAiCar counts both from 0.
        InstantiateAiCar(car, checker->nholder - 1, checker->nWay - 1);
    }
    // One pass per box move, even if nothing was spawned.
    canSpawn = false;
}

void TorviFastTraffic::testSpawnStep() {
    if (!testSpawn) return;
    if (randomSpawn && !wayholders.empty()) {
        // The upper bound is excluded, hence the + 1: three holders give Range(1, 4), which is 1,
        // 2 or 3.
        wayHN = engine::Random::Range(1, int(wayholders.size()) + 1);
        Waypoints_Holder* h = wayholders[std::size_t(wayHN - 1)].get();
        wayN =
            h && !h->waypoints.empty() ? engine::Random::Range(1, int(h->waypoints.size()) + 1) : 1;
    }
    InstantiateAiCar(0, wayHN - 1, wayN - 1);
    testSpawn = false;
}

void TorviFastTraffic::InstantiateAiCar(int idCar, int wayHoldID, int IDWay) {
    // At the limit the request is dropped silently; a later cycle tries again.
    if (countCars >= maxCount) return;
    Waypoints_Holder* holder = wayHoldID >= 0 && wayHoldID < int(wayholders.size())
                                   ? wayholders[std::size_t(wayHoldID)].get()
                                   : nullptr;
    Waypoint* point = holder ? holder->at(IDWay) : nullptr;
    if (!point || idCar < 0 || idCar >= int(aiCarInst.size())) {
        engine::Debug::LogError("TorviFastTraffic: no waypoint " + std::to_string(IDWay + 1) +
                                " on chain " + std::to_string(wayHoldID + 1) + " or no car " +
                                std::to_string(idCar) + "; nothing spawned");
        return;
    }
    const std::string& resource = aiCarInst[std::size_t(idCar)];
    // In simple mode the car starts at the waypoint, raised by addY and turned like it. Otherwise
    // no pose is given here, and SP below tells the car's own placement where to go.
    GameObject* car = SimpleSpawnMode
                          ? world().Instantiate(resource, point->transform().position() + addY,
                                                point->transform().rotation())
                          : world().Instantiate(resource);
    if (!car) {
        engine::Debug::LogError("TorviFastTraffic: no car template \"" + resource + "\"");
        return;
    }
    if (auto* driver = car->GetComponent<TrafficCar>()) {
        // The driver gets its chain and its place on it here, with the index counted from 0.
        driver->wayHolder = holder;
        driver->CurrentWayPoint = IDWay;
    }
    if (auto* life = car->GetComponent<InstDestroyTraffic>()) {
        life->trafficManager = this;
        life->playerCamera = PlayerCamera;
        life->setByTrafficManager = true;
        life->hideDistance = hideDistance;
        life->SP = &point->gameObject();
    }
    // Reached only when a car really exists, so failed attempts take up no slot.
    ++countCars;
}
