#pragma once
// A mission scene's switch for the waypoint traffic: with disableTraffic no car
// spawns and the ones about go at their next check.
#include "engine/core/Component.h"

class SetTrafic : public engine::Component {
public:
    bool disableTraffic = false;
    void Awake() override;
};
