#pragma once
// A rocking water surface: the texture offset swings as the cosines of two
// phases that advance by Speed a second, scaled by Amplitude.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

class TextureAnimatorLac : public engine::Component {
public:
    engine::Vec2 Speed{0.5f, 0.3f};
    engine::Vec2 Amplitude{0.02f, 0.02f};
    engine::Vec2 curPos{0, 0};
    engine::Vec2 curCount{0, 0};
    int frameSkip = 0;
    int frameCounter = 0;
    engine::MaterialPtr material;

    void Start() override;
    void Update() override;
};
