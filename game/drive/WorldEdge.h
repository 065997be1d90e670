#pragma once
// The edge of the world: a car or the walking driver below the kill height or
// outside the city's ground is put back by the car spawner, so nothing falls
// for ever.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SelectCar;

class WorldEdge : public engine::Component {
public:
    engine::Ref<SelectCar> spawner;
    float killHeight = -25;
    // The ground's extent on x and z; with min above max there is no side edge.
    float minX = 1, maxX = 0, minZ = 1, maxZ = 0;

    void Update() override;
    // True when a point is below the kill height or beside the ground.
    bool IsOff(engine::Vec3 p) const;
};
