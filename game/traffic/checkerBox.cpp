#include "game/traffic/checkerBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"

void checkerBox::OnTriggerEnter(engine::Collider& other) {
    Waypoint* w = other.gameObject().GetComponent<Waypoint>();
    if (!w || w->useByChecker || !w->Turns.empty()) return;
    Waypoints_Holder* holder = w->holder.get();
    engine::GameObject* centre = Center.get();
    if (!holder || holder->waypoints.empty() || !centre) return;
    // The point two places on along the chain (ids count from 1), the first after the end.
    const int next = w->id >= holder->lastIndex() ? 0 : w->id + 1;
    Waypoint* ahead = holder->at(next);
    if (!canSpawnMoveOutside) {
        if (!ahead) return;
        const engine::Vec3 c = centre->transform().position();
        const float here = (w->transform().position() - c).sqrLength();
        const float there = (ahead->transform().position() - c).sqrLength();
        if (!(there < here)) return;
    }
    waypoints.emplace_back(w);
    w->useByChecker = true;
    count = int(waypoints.size());
    goChecking = true;
}

void checkerBox::Update() {
    if (!goChecking) return;
    std::erase_if(waypoints, [](const engine::Ref<Waypoint>& w) { return !w; });
    count = int(waypoints.size());
    // Nothing left to draw from (everything collected has gone): stop drawing.
    if (waypoints.empty()) {
        goChecking = false;
        return;
    }
    Waypoint* w = waypoints[std::size_t(engine::Random::Range(0, int(waypoints.size())))].get();
    if (w->disabledForSpawn) return;  // covered by a car: draw again next frame
    SpawnPoint = w;
    nWay = w->id;
    nholder = w->holderId;
    goChecking = false;
}

void checkerBox::Forget() {
    for (const auto& w : waypoints)
        if (w) w->useByChecker = false;
    waypoints.clear();
    count = 0;
    SpawnPoint = nullptr;
    goChecking = false;
}
