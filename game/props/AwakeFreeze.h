#pragma once
// A prop that can be knocked loose and comes back: it starts as a trigger and
// switched off; a scene event gives it a body and enables it with
// `goingToDestroy` set, and after `DestorWait` seconds it returns to where it
// stood, loses the body, becomes a trigger again and switches itself off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AwakeFreeze : public engine::Component {
public:
    float DestorWait = 5;
    float maxWait = 5;
    bool goingToDestroy = false;
    engine::Vec3 pos;
    engine::Quat rot;

    void Awake() override;
    void Update() override;
};
