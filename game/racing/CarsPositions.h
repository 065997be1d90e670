#pragma once
// The race manager of a driving scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class playerPosition;

class CarsPositions : public engine::Component {
public:
    engine::Ref<playerPosition> playerPos;
    float driftScore = 0;
};
