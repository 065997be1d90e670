#pragma once
// The stunt scorer: flips, rolls and spins of the car in the air.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class tricks : public engine::Component {
public:
    engine::Ref<engine::GameObject> car;
    void SetCar(engine::GameObject* carObject) { car = carObject; }
};
