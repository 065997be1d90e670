#pragma once
// The water exit points: its children. The respawn after a fall into water
// puts the car or the driver at the one nearest to them.
#include "engine/core/Component.h"

class WaterPoints : public engine::Component {
public:
    // The exit point nearest to `player`, or nullptr when there is none.
    engine::Transform* ClosePoint(const engine::Transform& player) const;
};
