#pragma once
// The driver seen through a car's windows: the chosen one (man or woman) is
// kept, the other removed, and it shows exactly while the car's controller is
// on (someone drives it).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
}

class playersInside : public engine::Component {
public:
    static constexpr int kDriverLayer = 8;  // drawn and hit as the player's car
    engine::Ref<engine::RCC_CarControllerV3> car;
    engine::Ref<engine::GameObject> man, girl;
    engine::Ref<engine::GameObject> player;  // the one kept

    void Awake() override;
    void Update() override;
};
