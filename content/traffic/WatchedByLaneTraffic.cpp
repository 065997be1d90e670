#include "content/traffic/WatchedByLaneTraffic.h"

#include "engine/core/GameObject.h"
#include "game/traffic/TrafficLaneManager.h"

void WatchedByLaneTraffic::OnEnable() {
    TrafficLaneManager* lanes = TrafficLaneManager::Instance.get();
    if (!lanes || watched_) return;
    lanes->AddMonitoredTransform(transform());
    watched_ = true;
}

void WatchedByLaneTraffic::OnDisable() {
    TrafficLaneManager* lanes = TrafficLaneManager::Instance.get();
    if (lanes && watched_) lanes->RemoveMonitoredTransform(transform());
    watched_ = false;
}
