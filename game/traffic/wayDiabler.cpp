/*
 * Keeps a list of the waypoints it touches and flags them as closed for spawning, which checkerBox
 * reads before it accepts a draw. Leaving the trigger, release and destruction each clear the
 * flags again.
 */
#include "game/traffic/wayDiabler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/racing/Waypoint.h"

void wayDiabler::OnTriggerEnter(engine::Collider& other) {
    Waypoint* w = other.gameObject().GetComponent<Waypoint>();
    if (!w) return;
    // A waypoint is listed once, so count stays the number of different waypoints covered.
    if (std::find(waypoints.begin(), waypoints.end(), w) == waypoints.end())
        waypoints.emplace_back(w);
    w->disabledForSpawn = true;
    count = int(waypoints.size());
}

void wayDiabler::OnTriggerExit(engine::Collider& other) {
    Waypoint* w = other.gameObject().GetComponent<Waypoint>();
    if (!w) return;
    std::erase(waypoints, engine::Ref<Waypoint>(w));
    w->disabledForSpawn = false;
    count = int(waypoints.size());
}

void wayDiabler::unmarkAll() {
    for (const auto& w : waypoints)
        if (w) w->disabledForSpawn = false;
    waypoints.clear();
    count = 0;
}

void wayDiabler::release() {
    transform().SetParent(nullptr, true);
    // The collider goes off before the flags are cleared, so no new contact marks a waypoint
    // afterwards. OnDestroy then finds an empty list.
    if (auto* sphere = GetComponent<engine::Collider>()) sphere->setEnabled(false);
    unmarkAll();
    engine::Destroy(&gameObject());
}

// A blocker destroyed with its car (a scene unloading) lets its waypoints go too.
void wayDiabler::OnDestroy() {
    unmarkAll();
}
