#include "game/drive/UnWater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/sfxPlay.h"
#include "game/drive/valueProgress1.h"

namespace {
constexpr float kSinkingDrag = 5;      // 1/s
constexpr float kPushTime = 3;         // s a car that went in keeps moving on
constexpr float kSplashVolume = 0.3f;  // of the normal volume

void Show(const UnWater::ObjectRef& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void UnWater::Splashing(bool insideo, bool isplayer) {
    inside = insideo;
    isPlayer = isplayer;
    if (startWaitScreen_ < 0) startWaitScreen_ = waitScreen;
    if (isPlayer) {
        // The driver on foot: the drowned screen leaves the saved effects volume alone.
        if (waterValue) waterValue->notVolumeDisable = true;
        Show(controlsPlayer, false);
        Show(background, true);
        waitScreen = 0;
    } else if (inside) {
        waitMove = kPushTime;
        Show(controlsScreen, false);
    }
    if (sfx && audioSplash) {
        sfx->volumeChange = true;
        sfx->volumeOnce = kSplashVolume;
        sfx->play(audioSplash);
    }
    if (camMove) camMove->setEnabled(false);
    if (engine::Rigidbody* body = rigid.get()) {
        body->setVelocity({});
        body->setAngularVelocity({});
        if (!dragTaken_) savedDrag_ = body->drag;
        dragTaken_ = true;
        body->drag = kSinkingDrag;
    }
    splash = true;
}

void UnWater::Update() {
    if (!splash) return;
    if (waitMove > 0) {
        if (engine::Rigidbody* body = rigid.get())
            body->AddForce(body->transform().forward() * forceForward);
        waitMove -= engine::Time::deltaTime();
    }
    if ((inside || isPlayer) && !finished) {
        waitScreen -= engine::Time::deltaTime();
        if (waitScreen <= 0) {
            Show(waterScreen, true);
            if (waterScreen) engine::Debug::Log("Underwater: the drowned screen shows");
            finished = true;
        }
    }
}

void UnWater::OnDisable() {
    // The drowning is over (the respawn hid the underwater screen): the body gets
    // its own damping back, the camera its views, and the next fall starts afresh.
    if (dragTaken_)
        if (engine::Rigidbody* body = rigid.get()) body->drag = savedDrag_;
    dragTaken_ = false;
    if (splash && camMove) camMove->setEnabled(true);
    Show(waterScreen, false);
    Show(background, false);
    if (startWaitScreen_ >= 0) waitScreen = startWaitScreen_;
    startWaitScreen_ = -1;
    splash = finished = inside = isPlayer = false;
    waitMove = 0;
    rigid = nullptr;
}
