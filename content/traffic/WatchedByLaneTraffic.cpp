/*
 * Puts the car's transform on the lane manager's list on enable, takes it off on disable, and in
 * between checks every frame that it is still there.
 */
#include "content/traffic/WatchedByLaneTraffic.h"

#include <algorithm>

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

// The flag alone proves nothing once the list has been started afresh, so the list itself is
// searched. This also signs the car up when no manager existed at OnEnable.
void WatchedByLaneTraffic::Update() {
    TrafficLaneManager* lanes = TrafficLaneManager::Instance.get();
    if (!lanes) return;
    const auto& list = lanes->TrafficMonitoredTransforms;
    if (watched_ && std::any_of(list.begin(), list.end(),
                                [&](const auto& t) { return t.get() == &gameObject(); }))
        return;
    lanes->AddMonitoredTransform(transform());
    watched_ = true;
}
