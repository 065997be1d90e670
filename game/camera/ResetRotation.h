#pragma once
// Rights a body that has lain on its side or roof for waitTime seconds: while
// its up axis points upward or it moves faster than velocityThreshold it is
// fine; after that long without, it is lifted 1 m and set upright, facing the
// way it faced.
#include "engine/core/Component.h"

class ResetRotation : public engine::Component {
public:
    float waitTime = 3;           // s
    float velocityThreshold = 1;  // m/s
    float lastOkTime = 0;

    void Start() override;
    void Update() override;
};
