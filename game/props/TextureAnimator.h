#pragma once
// Scrolls a texture sideways (a river, a conveyor): the offset's x grows by
// Speed.x a second and restarts at 0 past 1. It works on its renderer's own
// copy of the material, after setting the shared one back to no offset.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

class TextureAnimator : public engine::Component {
public:
    engine::Vec2 Speed{0.1f, 0};
    engine::Vec2 curPos{0, 0};
    int frameSkip = 0;
    int frameCounter = 0;
    engine::MaterialPtr material;

    void Start() override;
    void Update() override;
};
