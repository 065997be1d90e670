#pragma once
// Blinks an image: every `repiatMax` seconds its visibility flips.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class imageFlicker : public engine::Component {
public:
    engine::Ref<engine::GameObject> img;
    float repiat = 0.5f;
    float repiatMax = 0.5f;
    void Update() override;
};
