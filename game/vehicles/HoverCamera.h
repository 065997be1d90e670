#pragma once
// The hover car's follow camera, itself a (kinematic) rigid body: every
// physics step it closes on a point behind and above the car and turns
// toward the car's rotation.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class HoverCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> CarTransform;  // the hover car
    engine::Ref<engine::Rigidbody> rigid;
    float speed = 6;     // 1/s, how fast it closes on its place
    float rotspeed = 3;  // 1/s, how fast it turns
    float distance = 9;  // m behind the car
    float up = 3.5f;     // m above it

    void FixedUpdate() override;
};
