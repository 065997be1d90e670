#pragma once
// Reloads the scene that is playing; a button target. On the pause panel it
// leaves the panel as every other way out does (the volumes come back).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class pauseMenu;

class restart : public engine::Component {
public:
    engine::Ref<pauseMenu> pause;
    void RestartLevel();
};
