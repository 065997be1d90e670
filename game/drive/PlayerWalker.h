#pragma once
// The walking driver's on-foot controls: move relative to the camera with the
// arrows or WASD (left shift runs), space jumps.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class PlayerWalker : public engine::Component {
public:
    float walkSpeed = 4.0f;
    float runSpeed = 7.5f;
    float jumpSpeed = 5.0f;
    // The camera whose heading "forward" follows.
    engine::Ref<engine::GameObject> view;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool jumpRequested_ = false;
    engine::Ref<engine::Rigidbody> body_;
};
