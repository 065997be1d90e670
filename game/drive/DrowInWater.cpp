#include "game/drive/DrowInWater.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/drive/SelectCar.h"
#include "game/drive/UnWater.h"
#include "game/drive/nitro.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"

namespace {
constexpr float kSplashVolume = 0.4f;  // of the effects volume
constexpr float kSplashLifetime = 2;   // s the splash effect stays
}  // namespace

void DrowInWater::OnTriggerEnter(engine::Collider& other) {
    SelectCar* spawner = moveon.get();
    // One drowning at a time: while the controller respawns from another basin's
    // fall, this one keeps still too.
    if (Drowned || !spawner || (pause && pause->waterLoading)) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    engine::GameObject* who = body ? &body->gameObject() : &other.gameObject();
    // The car being driven (own, parked or traffic) or the driver on foot; cars
    // nobody drives and the traffic sink unnoticed.
    bool driver = !spawner->inCar && spawner->playerSingle && who == spawner->playerSingle.get();
    bool car = spawner->car && who == &spawner->car->gameObject();
    if (!driver && !car) return;
    if (car) {
        playerInWater = false;
        engine::Debug::Log("in water " + who->name());
        commonSteps();
        if (cam) cam->ChangeCamera(engine::RCC_Camera::CameraMode::TOP);
        stoptime::returnStop = true;
        splashAt(other.transform());
        if (!spawner->inCar && camPlayer) camPlayer->setEnabled(false);
        if (nitro) nitro->ExitNitro();
    } else {
        playerInWater = true;
        playersingle = spawner->playerSingle;
        if (camPlayer) camPlayer->setEnabled(false);
        commonSteps();
        stoptime::returnStop = true;
        splashAt(other.transform());
    }
    Drowned = true;
    if (underwater) {
        underwater->rigid = body;
        underwater->Splashing(true, driver);
    }
}

void DrowInWater::commonSteps() {
    if (audi) {
        audi->setVolume(kSplashVolume * Config::volume);
        audi->Play();
    }
    if (pause) {
        // The controller respawns from the detector of the water that was hit.
        pause->drowWwater = this;
        pause->waterLoading = true;
    }
    if (AllUI) AllUI->SetActive(false);
    if (DrownUI) DrownUI->SetActive(true);
}

void DrowInWater::splashAt(const engine::Transform& where) const {
    if (ops.empty()) return;
    if (engine::GameObject* splash =
            engine::Resources::Instantiate(ops, where.position(), where.rotation()))
        engine::Destroy(splash, kSplashLifetime);
}
