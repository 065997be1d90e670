#pragma once
// A spinning sign or fan: it starts at a random angle and turns at `speed`
// degrees a second about y, or about z when `right` is set (a sideways turn,
// whose yaw is then also random).
#include "engine/core/Component.h"

class SpinRotate : public engine::Component {
public:
    bool rotate = true;
    bool right = false;
    float speed = 90;
    float rot = 0;

    void Awake() override;
    void Update() override;
};
