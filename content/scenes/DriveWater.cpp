// The drive's water: a drowning detector with its splash on every volume
// tagged "Water", and the underwater effect on the underwater screen.
#include "content/scenes/DriveWater.h"

#include "content/scenes/DriveScene.h"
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

namespace scenes {

using engine::GameObject;

namespace {

constexpr const char* kSplashEffect = "WaterSplash";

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
    GameObject* drowned = uikit::PlacedPanel(screen->transform(), "DrownedScreen", uikit::kPanel,
                                             {.position = {0, -150}, .size = {700, 110}}, false);
    uikit::Label(drowned->transform(), "DrownedTitle", "DROWNED!", {.size = {600, 90}}, 56,
                 {1, 0.85f, 0.3f, 1});
    return *screen->AddComponent<UnWater>([&](UnWater& u) {
        u.camMove = s.cameras.views;
        u.sfx = s.controllers.sfx;
        u.audioSplash = splash;
        u.controlsScreen = s.driving.controls;
        u.controlsPlayer = s.driving.controls;
        u.background = deep;
        u.waterScreen = drowned;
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
