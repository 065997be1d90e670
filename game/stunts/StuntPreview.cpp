/*
 * Plays a scripted jump from run-up to fade. Update holds the throttle until jumpStop freezes the
 * body, then waits, gives the saved motion back and adds the flip torque. endJump or the time
 * limit sets ends, after which Update fades to black and calls Finish. The game's cameras are
 * switched off in Start and handed back by Finish or OnDestroy, whichever comes first.
 */
#include "game/stunts/StuntPreview.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/core/Keys.h"
#include "game/core/sfxPlay.h"
#include "game/drive/stoptime.h"
#include "game/stunts/GameHolder.h"

namespace {
// Where the follow camera sits behind the car, in metres.
constexpr float kCamBack = 9, kCamUp = 3.5f;
}  // namespace

void StuntPreview::Start() {
    if (!Game) Game = GameHolder::game;
    if (!stopTime) stopTime = Config::stopTime;
    if (car) car->AIController = true;  // driven by the tutorial, not the pedals
    if (rigid) rigid->setVelocity(rigid->gameObject().transform().forward() * startSpeed);
    if (swipeDown) swipeDown->SetActive(false);
    if (swipeGas) swipeGas->SetActive(true);
    takeScreen();
}

void StuntPreview::takeScreen() {
    for (engine::GameObject* go : world().FindAllWithTag("MainCamera")) {
        auto* view = go->GetComponent<engine::Camera>();
        // Cameras that are already off are not noted, so giveScreenBack cannot switch on one the
        // game had disabled.
        if (go == camTransform.get() || !view || !view->enabled()) continue;
        view->setEnabled(false);
        gameCameras_.emplace_back(view);
    }
}

void StuntPreview::giveScreenBack() {
    for (auto& view : gameCameras_)
        if (view) view->setEnabled(true);
    // Emptied so that OnDestroy, running after Finish, finds nothing left to switch on.
    gameCameras_.clear();
}

void StuntPreview::setGrading(bool on, float saturation) {
    engine::ColorGrading* grading = stopTime ? stopTime->color.get() : nullptr;
    if (!grading) return;
    grading->setEnabled(on);
    grading->saturation = saturation;
}

void StuntPreview::Update() {
    float dt = engine::Time::deltaTime();
    elapsed_ += dt;
    // The car rolls without throttle for FirstWait, then gets full gas; inJump keeps the gas from
    // coming back after the freeze.
    if (FirstWait > 0) {
        FirstWait -= dt;
    } else if (!inJump) {
        firstMoving = true;  // no freeze yet
    }
    if (car) car->gasInput = firstMoving ? 1.0f : 0.0f;

    if (frozen_) {
        waitSwipe -= dt;
        if (waitSwipe <= 0 && rigid) {
            frozen_ = false;
            swipinng = true;
            // The body has to be dynamic again before it is given velocities and torque, as a
            // kinematic one does not respond to them.
            rigid->isKinematic = false;
            rigid->WakeUp();
            rigid->setVelocity(velocity);
            rigid->setAngularVelocity(angVelocity);
            if (sfx && audi) sfx->play(audi);
            engine::Vec3 right = camTransform ? camTransform->transform().right()
                                              : rigid->gameObject().transform().right();
            rigid->AddTorque(right * kFlipTorque);
            setGrading(false, 1);
            if (swipeDown) swipeDown->SetActive(false);
            following_ = true;
        }
    }

    if (!ends && elapsed_ > kGiveUpAfter) ends = true;
    if (ends) {
        // The fade uses unscaled time, so a changed time scale does not stretch it: at 1.25 per
        // second it takes 0.8 s.
        blackColor = std::min(1.0f, blackColor + kFadeSpeed * engine::Time::unscaledDeltaTime());
        if (black) {
            col.a = blackColor;
            black->color = col;
            black->gameObject().SetActive(true);
        }
        if (blackColor >= 1) Finish();
    }
}

void StuntPreview::LateUpdate() {
    if (!following_ || !camTransform || !rigid) return;
    engine::Transform& body = rigid->gameObject().transform();
    engine::Vec3 back = body.forward();
    // Only the heading is kept, so the camera does not pitch up and down with the flipping car.
    back.y = 0;
    back = back.normalized();
    engine::Vec3 at = body.position() + engine::Vec3::up();
    engine::Vec3 from = body.position() - back * kCamBack + engine::Vec3::up() * kCamUp;
    camTransform->transform().SetPositionAndRotation(from, engine::Quat::LookRotation(at - from));
}

void StuntPreview::OnDestroy() {
    // Skipped while frozen: the picture gets its colour back.
    if (frozen_) setGrading(false, 1);
    giveScreenBack();
}

void StuntPreview::jumpStop() {
    if (inJump || !rigid) return;  // once
    inJump = true;
    frozen_ = true;
    following_ = false;
    // Both velocities are saved before the body turns kinematic, which would lose them.
    velocity = rigid->velocity();
    angVelocity = rigid->angularVelocity();
    firstMoving = false;
    rigid->isKinematic = true;
    rigid->Sleep();
    setGrading(true, 0.4f);
    if (swipeDown) swipeDown->SetActive(true);
    if (swipeGas) swipeGas->SetActive(false);
}

void StuntPreview::Finish() {
    setGrading(false, 1);
    if (preview) preview->SetActive(false);
    if (camTransform) engine::Destroy(camTransform.get());
    giveScreenBack();
    if (Game) Game->SetActive(true);
    // After a replay the clock stops again, because playExample set it running over the pause.
    if (testCheck) engine::Time::setTimeScale(0);  // back on the pause screen
    engine::PlayerPrefs::SetInt(Keys::Tutorial, 1);
    if (preview) engine::Destroy(preview.get());
    engine::Destroy(this);
}
