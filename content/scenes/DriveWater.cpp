// The drive's water: a drowning detector with its splash on every volume
// tagged "Water", and the underwater effect on the underwater screen.
#include "content/scenes/DriveWater.h"

#include "content/scenes/DriveScene.h"
#include "content/scenes/ProgressScreen.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraMove.h"
#include "game/drive/DrowInWater.h"
#include "game/drive/PlayerOrbitCamera.h"
#include "game/drive/SelectCar.h"
#include "game/drive/UnWater.h"
#include "game/drive/nitro.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/valueProgress1.h"

namespace scenes {

using engine::GameObject;

namespace {

constexpr const char* kSplashEffect = "WaterSplash";
// Seconds of play from the splash: the drowned screen comes up, then its go button;
// both well inside the in-game controller's wait before the car is set ashore.
constexpr float kDrownedScreenAfter = 0.4f;
constexpr float kDrownedGoAfter = 0.6f;

GameObject* BuildSplash() {
    GameObject* go = GameObject::Create(kSplashEffect);
    go->transform().setEulerAngles({-90, 0, 0});  // the spray goes up
    go->AddComponent<engine::ParticleSystem>([](engine::ParticleSystem& p) {
        p.main.startColor = {0.85f, 0.93f, 1.0f};
        p.main.startSpeed = 7;
        p.main.startLifetime = 1.1f;
        p.main.startSize = 0.5f;
        p.main.gravityModifier = 1;
        p.main.loop = false;
        p.main.duration = 0.25f;
        p.main.playOnAwake = true;
        p.emission.rateOverTime = 320;
        p.coneAngle = 35;
    });
    return go;
}

// The underwater effect lives on the underwater screen, so hiding the screen ends it.
UnWater& BuildUnderwaterEffect(const DriveScene& s, const engine::AudioClipPtr& splash) {
    GameObject* screen = s.water.unWater.get();
    // Shown when the driver on foot went in: the on-foot camera is off, the water closes over.
    GameObject* deep =
        uikit::Panel(screen->transform(), "UnderwaterBackground", {0.02f, 0.08f, 0.16f, 1}, false);
    deep->transform().SetAsFirstSibling();
    // The drowned screen: its bar fills while the car is fetched, and its go button
    // offers a fresh start of the map before the car is set down at the nearest exit.
    valueProgress1& drowned =
        BuildProgressScreen(screen->transform(), {.name = "DrownedScreen",
                                                  .title = "DROWNED!",
                                                  .waiting = "BACK TO THE SHORE...",
                                                  .go = "RESTART",
                                                  .background = {0.02f, 0.08f, 0.16f, 1},
                                                  .seconds = kDrownedGoAfter});
    drowned.waterScreen = true;
    return *screen->AddComponent<UnWater>([&](UnWater& u) {
        u.camMove = s.cameras.views;
        u.sfx = s.controllers.sfx;
        u.audioSplash = splash;
        u.controlsScreen = s.driving.controls;
        u.controlsPlayer = s.driving.controls;
        u.background = deep;
        u.waterScreen = &drowned.gameObject();
        u.waterValue = &drowned;
        u.waitScreen = kDrownedScreenAfter;
    });
}

}  // namespace

void WireDriveWater(engine::World& world, const DriveScene& s) {
    if (!world.HasResource(kSplashEffect)) world.RegisterResource(kSplashEffect, BuildSplash);
    engine::AudioClipPtr splashSound = engine::AudioClips::Load("splash");
    UnWater& underwater = BuildUnderwaterEffect(s, splashSound);
    engine::Ref<nitro> tank = s.controllers.spawner->gameObject().GetComponent<nitro>();
    for (GameObject* water : world.FindAllWithTag("Water")) {
        auto* splash = water->AddComponent<engine::AudioSource>(
            [](engine::AudioSource& a) { a.playOnAwake = false; });
        splash->setClip(splashSound);
        water->AddComponent<DrowInWater>([&](DrowInWater& d) {
            d.moveon = s.controllers.spawner;
            d.cam = s.cameras.chase;
            d.camPlayer = s.cameras.orbit;
            d.AllUI = s.driving.controls;
            d.DrownUI = s.water.unWater;
            d.audi = splash;
            d.ops = kSplashEffect;
            d.pause = s.controllers.pause;
            d.nitro = tank;
            d.underwater = &underwater;
            if (!s.controllers.pause->drowWwater) s.controllers.pause->drowWwater = &d;
        });
    }
}

}  // namespace scenes
