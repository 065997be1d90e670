#pragma once
// A camera drawn behind another (a backdrop) keeps the same field of view.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class backgroundCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> cam, camTarget;
    void Update() override;
};
