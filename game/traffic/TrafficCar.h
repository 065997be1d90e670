#pragma once
// The driver of a waypoint traffic car: it aims its car AI at the current waypoint
// of its chain and, close to it, moves on to the next one, or at a junction point
// into one of its branches (a known path of branch choices, or at random).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
}  // namespace engine
class CarAIControl;
class Waypoint;
class Waypoints_Holder;

class TrafficCar : public engine::Component {
public:
    engine::Ref<CarAIControl> aiControl;
    engine::Ref<engine::RCC_CarControllerV3> carTorvi;
    engine::Ref<Waypoints_Holder> wayHolder;
    engine::Ref<Waypoint> wayPoint;  // the current target
    int CurrentWayPoint = 0;         // its index in wayHolder
    float nowDistance = 0;
    float changeDistance = 9;  // m: the next waypoint is taken below this distance
    bool TurnPointNow = false;
    bool SetFirstPoint = false;
    bool KnowPath = false;
    std::vector<int> path;  // branch choices in order
    int pathNow = 0;
    bool loopPath = false;
    bool changeMaxSpeed = false;  // not read
    float maxSpeed = 0;           // the car's top speed, km/h
    bool fastMoveTest = false;    // not read
    float speedMove = 0;          // not read

    void Start() override;
    void Update() override;

    // Starts (true) or stops the car.
    void goBrake(bool CanDriving);
    // Turns the car to face its current waypoint (about the vertical only).
    void changeWay();
    // The next target: the chain's next point, or a branch at a junction point.
    void chooseNext();

private:
    void aim();
};
