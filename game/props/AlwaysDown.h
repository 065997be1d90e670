#pragma once
// Holds its object at one world rotation whatever its parent does (a hanging
// lamp, a blob shadow's plane).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AlwaysDown : public engine::Component {
public:
    engine::Vec3 angle{0, 0, 0};
    void Update() override;
};
