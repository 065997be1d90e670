#pragma once
// Turns its object to face a camera: once at start, or every frame (labels and
// sprites over the world). Without a camera of its own it faces the main one,
// whichever that is now (the car's camera, or the walking driver's after the
// driver gets out).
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
    engine::Camera* camera() const;
    void face();
    bool followMain_ = false;
};
