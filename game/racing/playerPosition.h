#pragma once
// The player's race progress tracker on the player's car: the same progress
// rule as the opponents' (waypoints passed, less the distance to the next one
// in km). At the finish it holds the car, brakes it to a stop and reports to
// the race manager and the in-game controller.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
class Transform;
}  // namespace engine
class Waypoints_Holder;
class CarsPositions;

class playerPosition : public engine::Component {
public:
    engine::Ref<engine::RCC_CarControllerV3> car;
    engine::Ref<Waypoints_Holder> wayHolder;
    int nWay = 0;
    int passedWay = 0;
    float PositionScore = 0;
    float changeDist = 10;
    float distNow = 0;
    bool loopMove = true;
    engine::Ref<engine::GameObject> target;
    float position = 0;  // the player's place
    float WinScore = 1e9f;
    float finishPlace = 0;
    bool finishedRace = false, isRacing = false, isDrifting = false, isTime = false,
         isNetwork = false;
    float enemyScore = 0;
    engine::Ref<CarsPositions> mapManager;
    bool goCarStop = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The waypoint before the one being driven to, or nullptr.
    engine::Transform* WaypointBefore() const;
    // The car was put back on the track at waypoint `index`, ahead of the one
    // measured to: the points between count as passed.
    void PassPointsUpTo(int index);

private:
    void progress();
    void passPoint();
    void finish();
    void stopBraking();
};
