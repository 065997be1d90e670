#pragma once
// A sky that stays at the horizon: its object (a backdrop of distant things)
// sits on the layer `skyBoxLayer`, which only its own camera "SkyboxCamera"
// draws, first and on a solid colour. The listed cameras then draw the world
// over it clearing depth only, and after every frame's updates the sky camera
// turns and zooms with the last of them that is enabled, but never moves.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class RealSky : public engine::Component {
public:
    std::vector<engine::Ref<engine::Camera>> cameras;
    int skyBoxLayer = 8;
    // What the sky camera clears with: a flat `skyColor`, or the scene's own sky
    // (then the backdrop stands in front of it).
    engine::CameraClearFlags skyClear = engine::CameraClearFlags::SolidColor;
    engine::Color skyColor{0.55f, 0.7f, 0.9f, 1};
    float skyFar = 1000;  // how far the sky camera sees
    engine::Ref<engine::Camera> skyCamera;

    void Awake() override;
    void LateUpdate() override;
};
