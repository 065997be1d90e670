#pragma once
// A plain follow camera: behind the car at a height, its heading easing after
// the car's, backing off further the faster the car goes.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class CarSmoothFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 20;  // m behind
    float height = 5;     // m above
    float heightDamping = 2;
    float lookAtHeight = 0;
    engine::Ref<engine::Rigidbody> parentRigidbody;
    float rotationSnapTime = 0.3f;
    float distanceSnapTime = 0;
    float distanceMultiplier = 0;  // extra metres per m/s of the body's speed

    void LateUpdate() override;

private:
    float usedDistance_ = 0, wantedRotationAngle_ = 0, currentRotationAngle_ = 0;
    float wantedHeight_ = 0, currentHeight_ = 0, yVelocity_ = 0, zVelocity_ = 0;
    bool started_ = false;
};
