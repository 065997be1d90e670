#pragma once
// The lane traffic system's manager: which transforms the traffic spawns
// around, which map is active, and spawning. The lane simulation fills it in.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class TrafficLaneManager : public engine::Component {
public:
    static engine::Ref<TrafficLaneManager> instance;

    void Awake() override;
    void OnDestroy() override;

    void AddMonitoredTransform(engine::Transform& t);
    void ClearMonitoredTransforms();
    void SetActiveMap(int map);
    // Spawns one vehicle on a random lane; a negative lane or vehicle means no preference.
    void SpawnRandomTrafficVehicle(int preferredLane = -1, int preferredVehicle = -1);

    const std::vector<engine::Ref<engine::GameObject>>& monitored() const { return monitored_; }
    int activeMap = 0;
    int spawnRequests = 0;

private:
    std::vector<engine::Ref<engine::GameObject>> monitored_;
};
