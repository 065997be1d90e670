#include "content/scenes/Scenes.h"

#include "content/city/OpenWorldScene.h"
#include "content/scenes/AdvertSetup.h"
#include "content/scenes/ConsentScreens.h"
#include "engine/core/GameObject.h"
#include "game/analytics/FirebaseManager.h"
#include "game/consent/ClickLockManager.h"
#include "game/consent/CrossPlatformManager.h"
#include "game/consent/PersonalisationManager.h"
#include "game/consent/TenjinManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"
#include "game/core/dontDestroy.h"
#include "game/core/loadinInit.h"
#include "game/native/QuartoCore.h"
#include "game/native/ScreenMessagesView.h"
#include "game/promo/IAS_Manager.h"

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
    AddAdManager(*root);
    root->AddComponent<PersonalisationManager>();
    BuildClickLockScreen(*root->AddComponent<ClickLockManager>());
    root->AddComponent<CrossPlatformManager>();
    root->AddComponent<TenjinManager>();
    root->AddComponent<promo::IAS_Manager>();
    root->AddComponent<dontDestroy>();
    ScreenMessagesView::Create();
}

void BuildLoadingScene(engine::World&) {
    engine::GameObject* root = engine::GameObject::Create("Loading");
    auto* loader = root->AddComponent<LevelLoader>();
    root->AddComponent<loadinInit>()->loader = loader;
}

void RegisterScenes(engine::World& world) {
    world.RegisterScene(0, "Start", BuildStartScene);
    world.RegisterScene(1, "Loading", BuildLoadingScene);
    world.RegisterScene(2, "OpenWorld", BuildDriveScene);
    // The further maps are drives in the same city, reached by the map buttons and next level.
    world.RegisterScene(3, "Map1", BuildDriveScene);
    world.RegisterScene(4, "Garages", BuildMenuScene);
    for (int i = 5; i <= 8; ++i) {
        std::string name = "Map" + std::to_string(i - 3);
        world.RegisterScene(i, name, BuildDriveScene);
    }
}

}  // namespace scenes
