#pragma once
// One trigger box of the waypoint traffic's spawner: it collects the waypoints it
// touches whose chain runs toward its centre (traffic there comes toward the
// player) and, frame by frame, draws one of them that no car covers as the spot
// for the spawner's next car.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Waypoint;

class checkerBox : public engine::Component {
public:
    std::vector<engine::Ref<Waypoint>> waypoints;  // collected candidates
    int count = 0;
    engine::Ref<engine::Component> trafficManager;  // not read
    engine::Ref<engine::GameObject> Center;
    engine::Ref<Waypoint> SpawnPoint;
    int nWay = 0, nholder = 0;  // id and holderId of the spawn point (1-based)
    bool goChecking = false;
    bool canSpawnMoveOutside = false;  // take waypoints whichever way they run

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The spawner's move: every collected waypoint is let go, no spawn point, no draw.
    void Forget();
};
