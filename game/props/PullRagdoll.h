#pragma once
// Gives a body a push along the component's forward direction: once at
// creation when `pullAwake` is set, and whenever the space key is pressed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class PullRagdoll : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rigid;
    float pullString = 500;  // N
    bool pullAwake = false;

    void Start() override;
    void Update() override;
    void Pull();
};
