#pragma once
// The persistent object of the start scene: it survives every scene load and
// opens the loading scene once.
#include "engine/core/Component.h"

class dontDestroy : public engine::Component {
public:
    bool load = false;
    void Awake() override;
};
