#pragma once
// A waypoint traffic car's spawn blocker: the waypoints inside its sphere get no
// new car while it covers them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Waypoint;

class wayDiabler : public engine::Component {
public:
    std::vector<engine::Ref<Waypoint>> waypoints;
    int count = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

    // The car goes: the blocker leaves it, lets its waypoints go and goes too.
    void release();

private:
    void unmarkAll();
};
