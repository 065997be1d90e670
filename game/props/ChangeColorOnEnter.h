#pragma once
// A toggle tint: `changecolor` turns its image to `col`, or back to white when
// it already has `col`.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ChangeColorOnEnter : public engine::Component {
public:
    engine::Color col{1, 0.8f, 0.2f, 1};
    void changecolor();
};
