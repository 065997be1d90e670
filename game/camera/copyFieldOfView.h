#pragma once
// Keeps one camera's field of view the same as another's (an overlay camera
// drawn over the main one).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class copyFieldOfView : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;        // takes the field of view
    engine::Ref<engine::Camera> targetCam;  // gives it

    void Update() override;
};
