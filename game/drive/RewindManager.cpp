/*
 * Starts and ends the rewind of the driven car. rewindOn and rewindOff set the same things in
 * opposite directions: the two blocks, the color grading, the time scale, the traffic, the car's
 * interpolation, the camera damping and stoptime::globalWork. A setting added to one needs its
 * counterpart in the other. Both call findCar first, so they work on the car the spawner holds
 * now.
 */
#include "game/drive/RewindManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ColorGrading.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/rewind/TimeRewindRecorder.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Show.h"
#include "game/drive/SelectCar.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"

// A request shared through a static: once it is true, the next Update restarts the recording, ends
// the rewind and clears it.
bool RewindManager::rewindReturn = false;

namespace {
// A sixteenth of the driving value; rewindOn sets this one and rewindOff the other.
constexpr float kRewindHeightDamping = 0.5f;
constexpr float kDrivingHeightDamping = 8.0f;
}  // namespace

// The car the player drives now: the spawner's car changes when the driver
// takes a parked or traffic car, and the rewind follows it.
void RewindManager::findCar() {
    if (!moveon || !moveon->car) return;
    // The component lookups below run only when the car has changed.
    if (car.get() == moveon->car.get()) return;
    car = moveon->car;
    engine::GameObject& carObject = car->gameObject();
    carControl = carObject.GetComponent<engine::RCC_CarControllerV3>();
    engine::Transform* joint = carObject.transform().Find("ChassisJoint(Clone)");
    // Set to null when the new car has no such joint, so the previous car's joint is not kept.
    chassisJoint = joint ? joint->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
}

engine::TimeRewindManager* RewindManager::timeManager() {
    // Found on first use and kept; a search that finds nothing is repeated on the next call.
    if (!manager_) manager_ = engine::TimeRewindManager::Find(world());
    return manager_.get();
}

void RewindManager::rewindOn() {
    if (pauseMenu::isPause) return;
    findCar();
    engine::TimeRewindManager* manager = timeManager();
    if (!manager) {
        engine::Debug::LogError("RewindManager: the scene has no time-rewind manager");
        // Leaves before anything has been changed, so there is nothing to undo.
        return;
    }
    if (carControl) {
        carControl->handbrakeInput = 0;
        carControl->brakeInput = 0;
        carControl->steerInput = 0;
    }
    Show(block1, true);
    Show(block2, true);
    if (stopTime && stopTime->color) {
        stopTime->color->setEnabled(true);
        // Saturation 0 turns the picture grey while the rewind runs; rewindOff sets it back to 1
        // before switching the effect off.
        stopTime->color->saturation = 0;
    }
    manager->Time_Scale = kPlaybackScale;
    stoptime::globalWork = false;
    if (chassisJoint) chassisJoint->interpolation = engine::RigidbodyInterpolation::None;
    if (car) car->interpolation = engine::RigidbodyInterpolation::None;
    if (traffic) traffic->setEnabled(false);
    if (cam) cam->TPSHeightDamping = kRewindHeightDamping;
    // Set after the early returns, so a refused start does not count as a rewind.
    rewinding_ = true;
}

void RewindManager::rewindOff() {
    findCar();
    Show(block1, false);
    Show(block2, false);
    if (traffic) traffic->setEnabled(true);
    if (car) car->interpolation = engine::RigidbodyInterpolation::Interpolate;
    if (stopTime && stopTime->color) {
        stopTime->color->saturation = 1;
        stopTime->color->setEnabled(false);
    }
    if (engine::TimeRewindManager* manager = timeManager()) manager->Time_Scale = 1;
    // Let go during a pause: the slow-motion controller comes back with the resume.
    if (!pauseMenu::isPause) stoptime::globalWork = true;
    if (cam) cam->TPSHeightDamping = kDrivingHeightDamping;
    rewinding_ = false;
}

// The recorder of the driven car is replaced, so the history starts from now;
// on foot nothing records until the driver gets in again.
void RewindManager::restartRecording() {
    findCar();
    if (!car) return;
    engine::GameObject& carObject = car->gameObject();
    if (auto* recorder = carObject.GetComponent<engine::TimeRewindRecorder>())
        engine::Destroy(recorder);
    if (moveon && moveon->inCar) carObject.AddComponent<engine::TimeRewindRecorder>();
}

void RewindManager::Update() {
    if (!rewindReturn) return;
    restartRecording();
    rewindOff();
    // Cleared at the end so that one request is handled once, not every frame.
    rewindReturn = false;
}
