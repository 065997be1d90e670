#pragma once
// Reloads the scene that is playing; a button target.
#include "engine/core/Component.h"

class restart : public engine::Component {
public:
    void RestartLevel();
};
