#pragma once
// In the open world: the barriers of every bought district go, and what a
// purchase opens (the Build City ramp, the stadium, the bridge between Build
// City and Red City once both are bought) comes. District 0 has no barrier.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class UnlockMap : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::vector<ObjectRef> map1, map2, map3, map4, map5;
    ObjectRef stadiumUnlock, buildCityUnlock, redCity_BuildCityBridge;

    void Awake() override;
};
