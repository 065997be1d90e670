#pragma once
// The loading scene's starter: it opens the menu-and-garage scene by name.
#include <string>

#include "engine/core/Component.h"
#include "game/core/LevelLoader.h"

class loadinInit : public engine::Component {
public:
    engine::Ref<LevelLoader> loader;
    std::string LevelName = "Garages";
    void Start() override;
};
