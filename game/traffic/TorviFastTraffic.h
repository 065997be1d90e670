#pragma once
// The waypoint traffic's spawner. Every RepiatTime seconds it drops its box of
// checkers (posChecker) around the player camera; each checker picks a free
// waypoint whose chain runs toward the camera, and a random car template is
// copied there (up to maxCount cars). The cars follow their chains on their own
// (TrafficCar) and remove themselves when far (InstDestroyTraffic).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Waypoints_Holder;
class checkerBox;
class changeBySpeed;

class TorviFastTraffic : public engine::Component {
public:
    // Waypoint spawning is off and the cars go at their next check (set by SetTrafic).
    static bool desibleSpawn;
    static bool inMission;

    engine::Ref<engine::GameObject> PlayerCamera;
    engine::Ref<engine::GameObject> cam, carCam;            // not read
    float hideDistance = 230;                               // m, handed to every car
    std::vector<engine::Ref<Waypoints_Holder>> wayholders;  // the children of "Ways"
    std::vector<std::string> aiCarInst;                     // car template resources
    int countCars = 0, maxCount = 6;
    bool testSpawn = false, randomSpawn = false;
    int wayHN = 1, wayN = 1;  // holder and waypoint numbers (from 1) for the test spawn
    engine::Ref<engine::GameObject> posChecker;
    float RepiatTime = 4, repiatNow = 0;  // s
    std::vector<engine::Ref<checkerBox>> posCheckers;
    std::vector<bool> cSpawned;  // not read
    bool canSpawn = false;
    float waitAfterMove = 0.25f, waitAfterMoveNow = 0;  // s
    bool useChangeBySpeed = false;
    engine::Ref<::changeBySpeed> changeBySpeed;
    bool SimpleSpawnMode = true;
    engine::Vec3 addY{0, 0.5f, 0};

    // The car the player drives (when unset, the car the chase camera follows).
    // Nothing spawns within clearRadius of it, and when it is put down somewhere
    // else (a respawn, a way out of the water: a jump of more than respawnJump in
    // one frame) the waypoint cars within clearRadius of its new place go at once,
    // so that none drives into it there.
    engine::Ref<engine::GameObject> player;
    float clearRadius = 40;  // m
    float respawnJump = 15;  // m in one frame

    static constexpr float kParked = -5555;

    void Awake() override;
    void Update() override;

    // Copies template idCar at waypoint IDWay of holder wayHoldID (both from 0).
    void InstantiateAiCar(int idCar, int wayHoldID, int IDWay);

private:
    void spawnStep();
    void checkerStep();
    void testSpawnStep();
    void respawnStep();
    engine::GameObject* playerCar() const;
    bool nearPlayer(engine::Vec3 at) const;
    bool parked_ = false;
    engine::Ref<engine::GameObject> lastCar_;
    engine::Vec3 lastCarAt_;
};
