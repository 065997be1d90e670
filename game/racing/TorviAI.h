#pragma once
// A computer driver on a car of the vehicle controller: it steers toward the
// next waypoint of its track (or a random point in the waypoint's box), draws a
// speed limit at every waypoint (lower before turns, its own range for the race
// leader), brakes to a stop at the end, puts itself back on the track when it is
// stuck or in water, and keeps the progress score the race manager ranks. It
// drives only through the controller's inputs.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
class RCC_WheelCollider;
}  // namespace engine
class Waypoints_Holder;
class WorldEdge;

class TorviAI : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    // Added to a finished car's progress: it ranks ahead of every car still racing.
    static constexpr float kFinishedBonus = 5000;

    engine::Ref<engine::RCC_CarControllerV3> car;
    bool drive = true;  // throttle is handed to the car only while set
    bool goCarStop = false;
    float speed = 0;  // km/h, the car's, read every frame
    float accel = 0, brake = 0, steer = 0;
    int position = 0;  // race place, written by the race manager
    bool randomStats = true;
    bool waitStart = false;
    float startWait = 0;
    float startWaitMin = 0, startWaitMax = 0.5f;
    float steeringAngle = 0;
    float steeringMinAngle = 10, steeringMaxAngle = 16;  // degrees: the car's high-speed steering
    bool limitSpeed = true;
    float maxSpeed = 80;  // km/h, the limit in force
    bool changeSpeedByPos = true;
    float liderMinRandLimitSpeed = 70, liderMaxRandLimitSpeed = 85;
    float minRandLimitSpeed = 80, maxRandLimitSpeed = 100;
    float angleNow = 90;
    float minSpeedAtTurn = 35, maxSpeedAtTurn = 45;
    float minAngleLimite = 0;
    // A waypoint whose NextAngle is this far from a right angle (90 - it or more) is a turn.
    float maxAngleLimite = 70;
    bool brakeOnTurn = true;
    // How many waypoints past the one steered to are looked at for a bend when a
    // limit is drawn: 0 sees a bend only once it is the next point; more brakes
    // sooner, for a driver that goes faster on the straights.
    int turnLookAhead = 0;
    bool moveTarget = false;
    ObjectRef target;
    float angleY = 0;
    float sensivity = 0.05f;  // steering per degree of bearing
    bool moveWays = true;
    engine::Ref<Waypoints_Holder> wayHolder;
    int nWay = 0;
    float changeDist = 10;
    float distNow = 0;
    bool loopMove = true;
    bool stopAfterLatestWaypoint = false;
    bool randomZPoint = true;
    // Without random points: metres to the right of each waypoint (along its right
    // axis; negative is left) that the driver steers to, so it can keep a line of
    // its own beside the others'. 0 steers to the waypoints themselves.
    float lineOffset = 0;
    ObjectRef zPoint;
    bool useAutoReset = true;
    bool inWater = false;
    float waitResp = 1.5f;
    float minSpeedResp = 5;
    ObjectRef target2;  // the waypoint progress is measured to
    float distWayPos = 10;
    float distWayPosNow = 0;
    int nPass = 0;
    int passedWay = 0;
    float PositionScore = 0;
    float WinScore = 1e9f;
    int finishPlace = 0;
    bool finishedRace = false;
    bool NoDamage = false, NoWheelRaycast = false, NoWheelSlip = false, NoWheelSmoke = false;
    std::array<engine::Ref<engine::RCC_WheelCollider>, 4> wheels;
    // The world's edge: past it (off the ground, below the kill height) the car
    // respawns on the track like a stuck one, so no opponent falls for ever.
    engine::Ref<WorldEdge> worldEdge;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void RandomStats();
    void GoOptimization();
    // Back onto the track at the point before the one steered to (further back
    // when a car stands there): from the water and off the world's edge.
    void Respawn();
    // A car stuck on the track is stuck behind something (a crashed car, one
    // that finished): it comes back at the point it was steering to, or the
    // next one clear of cars, and the points it skips count as passed.
    void RespawnPastTheBlocker();
    void StartingCar();
    void StopingCar();
    void WaitingBeforeStart();
    void getInfo();

private:
    void applyInputs();
    void limitTheSpeed();
    float steeringTo(const engine::GameObject& to) const;
    void followWays();
    void moveTargetOn();
    void changeZpoint();
    void randomLimite();
    bool turnAhead() const;
    void progress();
    void passProgressPoint();
    void passProgressPointsUpTo(int index);
    void comeBackAt(engine::GameObject* point, const char* why);
    void resetingCar();
    engine::GameObject* respawnPoint() const;
    bool spotIsClear(engine::Vec3 at) const;
};
