#pragma once
// A placeholder some levels carry: off unless USE is set.
#include "engine/core/Component.h"

class AiImproving : public engine::Component {
public:
    bool USE = false;
    void Start() override;
};
