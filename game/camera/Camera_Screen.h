#pragma once
// The menu's scenery camera: it jumps to one of the scene's objects tagged
// "Camera_Point" at random (their position and rotation).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Camera_Screen : public engine::Component {
public:
    static constexpr const char* kPointTag = "Camera_Point";
    std::vector<engine::Ref<engine::GameObject>> camera_Point;

    void Init();  // refreshes the list, then moves
    void ChangeCamPoint();
};
