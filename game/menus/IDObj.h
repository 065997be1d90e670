#pragma once
// The identity of a shop item model: its colour (its name is its object's name).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class IDObj : public engine::Component {
public:
    engine::Color ColorObj = engine::Color::white();
};
