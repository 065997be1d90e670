#pragma once
// Scene loading the way game code calls it; loads take effect at the end of the frame.
#include <string_view>

#include "engine/core/World.h"

namespace engine {

class SceneManager {
public:
    static bool LoadScene(int buildIndex) { return World::current().LoadScene(buildIndex); }
    static bool LoadScene(std::string_view name) { return World::current().LoadScene(name); }
    static const SceneInfo& GetActiveScene() { return World::current().activeScene(); }
    static int sceneCountInBuildSettings() { return World::current().sceneCountInBuildSettings(); }
};

}  // namespace engine
