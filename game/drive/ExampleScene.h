#pragma once
// Air control for stunts, on the driving camera: swipes turn the airborne car.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
class Rigidbody;
}  // namespace engine

class ExampleScene : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::RCC_CarControllerV3> car;
    void SetCar(engine::GameObject* carObject);
};
