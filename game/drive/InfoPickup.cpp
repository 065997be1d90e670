/*
 * Runs a pickup's show on two flags. OnTriggerEnter saves the fog and the car's pose, freezes the
 * car, swaps the cameras and clears returned. Update counts waitForReturn down and calls
 * returnBack, which gives all this back and clears activated; Update then counts activeWait down
 * before it sets activated again. Skip goes through the same returnBack, so whatever a show
 * changes has to be restored there.
 */
#include "game/drive/InfoPickup.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/vehicle/RCC_Camera.h"
#include "game/core/DiscoverMusic.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/drive/SelectCar.h"
#include "game/drive/SkipCutscene.h"
#include "game/drive/stoptime.h"

namespace {

// The show camera's parent and grandparent come and go with it.
void ShowCameraRig(engine::Camera& cam, bool on) {
    engine::Transform* parent = cam.transform().parent();
    if (!parent) return;
    parent->gameObject().SetActive(on);
    if (engine::Transform* grand = parent->parent()) grand->gameObject().SetActive(on);
}

}  // namespace

void InfoPickup::Start() {
    // A pickup whose car is already unlocked turns its own object off and needs none of the setup
    // below.
    if (unlockVehicle && engine::PlayerPrefs::HasKey(Keys::unlockcar(carN))) {
        gameObject().SetActive(false);
        return;
    }
    if (!bribe) {
        engine::Vec3 e = transform().localEulerAngles();
        transform().setLocalEulerAngles({-90, e.y, e.z});
    }
    // References set beforehand are kept; only the empty ones are looked up here.
    if (!col) col = GetComponent<engine::Collider>();
    if (!rend) rend = GetComponent<engine::MeshRenderer>();
    if (!playerCam && selectCar && selectCar->cam) playerCam = &selectCar->cam->gameObject();
}

void InfoPickup::OnTriggerEnter(engine::Collider& other) {
    SelectCar* s = selectCar.get();
    if (!s || !s->inCar || !other.CompareTag("Player")) return;
    // A car meets the trigger with each of its colliders: the show that runs
    // already holds the car's place, a second entry must not save the hidden one.
    if (!returned) return;
    engine::Rigidbody* body = s->car.get();
    if (!body) return;
    if (skipcutscene) skipcutscene->info = this;
    if (unlockVehicle) engine::PlayerPrefs::SetInt(Keys::unlockcar(carN), 1);
    stoptime::returnStop = true;
    if (discover) discover->startPlay();

    player = &body->gameObject();
    Show(all, false);
    if (!bribe) {
        if (col) col->setEnabled(false);
        if (rend) rend->setEnabled(false);
    }
    auto& look = engine::RenderSettings::current();
    // Read before look.fog is overwritten below, because returnBack writes this value back.
    sceneFog_ = look.fog;
    if (infoCam) infoCam->farClipPlane = changeViewDist ? viewDist : 500;
    look.fog = changeViewDist;

    engine::Transform& car = player->transform();
    // The pose is saved before the drop. Taken after it, savepos would lie 555 too low: a car at
    // height 10 waits at -545 and must return to 10.
    savepos = car.position();
    saverot = car.eulerAngles();
    // A kinematic body is not moved by gravity, so the car stays where it is put until returnBack.
    body->isKinematic = true;
    car.setPosition(savepos - engine::Vec3{0, kHideDepth, 0});

    Show(playerCam, false);
    if (infoCam) {
        infoCam->gameObject().SetActive(true);
        infoCam->setEnabled(true);
        ShowCameraRig(*infoCam, true);
    }
    if (bribe) {
        // The bribe car is placed at spawnPos right away, replacing the hidden position, and
        // stands frozen there until the show ends.
        waitForReturn = 4.5f;
        if (spawnPos)
            car.SetPositionAndRotation(spawnPos->transform().position(),
                                       spawnPos->transform().rotation());
    } else {
        if (s->cam) s->cam->setEnabled(false);
        waitForReturn = 8;
    }
    // Comes after the bribe choice so that an unlocking pickup shows for 4 s instead of 4.5 or 8.
    if (unlockVehicle) waitForReturn = 4;
    returned = false;
    showLength_ = 0;
    char line[128];
    std::snprintf(line, sizeof line, "Discovery: %s shows for %.1f s", gameObject().name().c_str(),
                  waitForReturn);
    engine::Debug::Log(std::string(line) +
                       (unlockVehicle ? ", car " + std::to_string(carN) + " unlocked" : ""));
}

void InfoPickup::Update() {
    float dt = engine::Time::deltaTime();
    if (!returned) showLength_ += dt;
    if (!activated) {
        // This countdown stands before the show's, so the frame that ends a show takes nothing off
        // the 5 s.
        activeWait -= dt;
        if (activeWait <= 0) {
            if (col) col->setEnabled(true);
            if (rend) rend->setEnabled(true);
            activated = true;
        }
    }
    if (!returned) {
        waitForReturn -= dt;
        if (waitForReturn <= 0) returnBack();
    }
}

void InfoPickup::returnBack() {
    // Skip can be called with no show running; without this check the car would jump back to an
    // old savepos.
    if (returned) return;
    if (infoCam) {
        infoCam->gameObject().SetActive(false);
        ShowCameraRig(*infoCam, false);
    }
    engine::RenderSettings::current().fog = sceneFog_;
    if (player) {
        // The pose is restored while the body is still kinematic, so physics takes over from the
        // right place. A bribe car keeps the place it was given at the start.
        if (!bribe)
            player->transform().SetPositionAndRotation(savepos, engine::Quat::Euler(saverot));
        if (auto* body = player->GetComponent<engine::Rigidbody>()) body->isKinematic = false;
    }
    if (selectCar && selectCar->cam) selectCar->cam->setEnabled(true);
    Show(playerCam, true);
    Show(all, true);
    activeWait = kRearm;
    activated = false;
    returned = true;
    char line[96];
    std::snprintf(line, sizeof line, "Discovery: %s show over after %.2f s",
                  gameObject().name().c_str(), showLength_);
    engine::Debug::Log(line);
}
