#include "game/traffic/TrafficLaneManager.h"

#include "engine/core/GameObject.h"

engine::Ref<TrafficLaneManager> TrafficLaneManager::instance;

void TrafficLaneManager::Awake() {
    if (!instance) instance = this;
}

void TrafficLaneManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void TrafficLaneManager::AddMonitoredTransform(engine::Transform& t) {
    monitored_.emplace_back(&t.gameObject());
}

void TrafficLaneManager::ClearMonitoredTransforms() {
    monitored_.clear();
}
void TrafficLaneManager::SetActiveMap(int map) {
    activeMap = map;
}
void TrafficLaneManager::SpawnRandomTrafficVehicle(int, int) {
    ++spawnRequests;
}
