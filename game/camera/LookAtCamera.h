#pragma once
// Turns its object to face a camera (the main one when none is given): once at
// start, or every frame (labels and sprites over the world).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class LookAtCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;

    void Start() override;
    void Update() override;

private:
    void face();
};
