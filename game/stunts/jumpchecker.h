#pragma once
// A trigger of the stunt tutorial: over the ramp's lip it freezes the jump,
// past the landing (endJump) it ends the tutorial. Only the tutorial's car counts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class StuntPreview;

class jumpchecker : public engine::Component {
public:
    engine::Ref<StuntPreview> stunt;
    bool endJump = false;

    void OnTriggerEnter(engine::Collider& other) override;
};
