#pragma once
// Loads a scene by name; a button target, and the loader the loading scene uses.
#include <string>

#include "engine/core/Component.h"

class LevelLoader : public engine::Component {
public:
    void LoadLevel(const std::string& levelName);
};
