#include "content/scenes/Scenes.h"

#include "engine/core/GameObject.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"
#include "game/core/dontDestroy.h"
#include "game/core/loadinInit.h"
#include "game/native/QuartoCore.h"

namespace scenes {

void BuildStartScene(engine::World&) {
    // The configuration object starts first so saved progress is loaded before
    // anything else of the run reads it.
    engine::GameObject* root = engine::GameObject::Create("GameConfig");
    root->AddComponent<Config>();
    root->AddComponent<GameManager>();
    // The service managers ride on the persistent object: one each for the whole run.
    root->AddComponent<QuartoCore>();
    root->AddComponent<FirebaseManager>();
    root->AddComponent<dontDestroy>();
}

void BuildLoadingScene(engine::World&) {
    engine::GameObject* root = engine::GameObject::Create("Loading");
    auto* loader = root->AddComponent<LevelLoader>();
    root->AddComponent<loadinInit>()->loader = loader;
}

void BuildPlaceholderScene(engine::World&, const char* name) {
    engine::GameObject::Create(std::string(name) + " root");
}

void RegisterScenes(engine::World& world) {
    world.RegisterScene(0, "Start", BuildStartScene);
    world.RegisterScene(1, "Loading", BuildLoadingScene);
    world.RegisterScene(2, "OpenWorld", [](engine::World& w) { BuildPlaceholderScene(w, "OpenWorld"); });
    world.RegisterScene(3, "Map1", [](engine::World& w) { BuildPlaceholderScene(w, "Map1"); });
    world.RegisterScene(4, "Garages", [](engine::World& w) { BuildPlaceholderScene(w, "Garages"); });
    for (int i = 5; i <= 8; ++i) {
        std::string name = "Map" + std::to_string(i - 3);
        world.RegisterScene(i, name, [name](engine::World& w) {
            BuildPlaceholderScene(w, name.c_str());
        });
    }
}

}  // namespace scenes
