#pragma once
// Removes its object after `time` seconds. A projectile (`arrow`) that starts
// slower than `minSpeed` has fallen short: it goes after half a second.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class DestroyTime : public engine::Component {
public:
    float time = 5;
    bool arrow = false;
    float minSpeed = 5;
    engine::Ref<engine::Rigidbody> rigid;

    void Start() override;
    void Update() override;
};
