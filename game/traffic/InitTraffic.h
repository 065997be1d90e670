#pragma once
// Starts the lane traffic of a scene: the lane manager watches `player` and
// spawns AiCount vehicles on random lanes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class InitTraffic : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> map;  // not read
    int AiCount = 60;
    void Start() override;
};
