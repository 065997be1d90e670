/*
 * Swaps the player between the car and the two-wheeler. Enter remembers the current car in car_,
 * holds it and switches on the ride's camera, buttons, rider, crash sensor and input; Leave undoes
 * this and sets the same car down nearby. The riding flag keeps the two calls in turn. Between
 * rides Update only decides whether the enter button shows.
 */
#include "game/vehicles/BikeStation.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Show.h"
#include "game/drive/SelectCar.h"
#include "game/drive/waterCheck.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeDriveInput.h"
#include "game/vehicles/BikeRider.h"
#include "game/vehicles/CrashChecker.h"
#include "game/vehicles/RiderRagdoll.h"
#include "game/vehicles/VehicleStand.h"

using engine::Vec3;
using vehicle_stand::HoldCar;
using vehicle_stand::WatchedByTraffic;

namespace {
// Moves the body and the transform together and clears the motion, so the object does not carry
// its old speed to the new place.
void Place(engine::GameObject& go, Vec3 at, engine::Quat rotation) {
    if (auto* body = go.GetComponent<engine::Rigidbody>()) {
        body->setPosition(at);
        body->setRotation(rotation);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    go.transform().SetPositionAndRotation(at, rotation);
}

// Nobody rides it: no crash to detect, the sensor out of the way.
void Unmanned(CrashChecker& crash) {
    // A recovery still waiting would put the rider back on after he has left, so the routines stop
    // first.
    crash.StopAllRoutines();
    crash.isActive = false;
    if (crash.checker) crash.checker->setEnabled(false);
    crash.setEnabled(false);
}
}  // namespace

void BikeStation::Start() {
    if (vehicle) {
        // The pose is taken before any ride, as Leave needs it to bring the vehicle back from the
        // water.
        standPosition_ = vehicle->transform().position();
        standRotation_ = vehicle->transform().rotation();
        char line[96];
        std::snprintf(line, sizeof line, "%s stands at %.1f, %.1f", vehicle->name().c_str(),
                      standPosition_.x, standPosition_.z);
        engine::Debug::Log(line);
    }
    // Switching the rider off also hides his figure and stops the vehicle's control, through
    // BikeRider::OnDisable.
    if (rider) rider->setEnabled(false);
    if (crash) Unmanned(*crash);
}

void BikeStation::Update() {
    if (!vehicle || riding) return;
    bool near = false;
    // From a car someone drives (not one left standing for another ride).
    if (spawner && spawner->inCar && spawner->currentCar && spawner->currentCar->canControl) {
        Vec3 d = spawner->currentCar->transform().position() - vehicle->transform().position();
        near = d.length() < enterDistance;
    }
    // near stays false without a driven car, so the button also hides when the player has none.
    if (enterButton && enterButton->activeSelf() != near) enterButton->SetActive(near);
}

void BikeStation::Enter() {
    if (riding || !vehicle || !spawner || !spawner->currentCar) return;
    riding = true;
    // The car is kept here because Leave must put down this one, whatever the spawner's current
    // car is by then.
    car_ = spawner->currentCar;
    HoldCar(*car_, true);
    Show(enterButton, false);
    // The pedals stay: they drive the two-wheeler now.
    Show(spawner->carUI, false);
    Show(spawner->carCamera, false);
    Show(bikeCamera, true);
    Show(bikeUI, true);
    vehicle->setEnabled(true);
    // This is the step that sets canControl, through BikeRider::OnEnable; until then
    // BikeDriveInput passes nothing on.
    if (rider) rider->setEnabled(true);
    if (crash) {
        crash->setEnabled(true);
        if (crash->checker) crash->checker->setEnabled(true);
        crash->isActive = true;
    }
    if (input) input->setEnabled(true);
    WatchedByTraffic(vehicle->transform());
    engine::Debug::Log(vehicle->gameObject().name() + ": on");
}

void BikeStation::Leave() {
    if (!riding) return;
    riding = false;
    if (input) input->setEnabled(false);
    // Must come before the rider is switched off below, or a running recovery could switch him on
    // again.
    if (crash) Unmanned(*crash);
    if (ragdoll) ragdoll->SetRagdoll(false);
    if (rider) rider->setEnabled(false);
    Show(bikeUI, false);
    Show(bikeCamera, false);
    if (spawner) {
        Show(spawner->carCamera, true);
        Show(spawner->carUI, true);
    }
    // Runs before the vehicle can be moved to its stand, so the car lands where the ride ended.
    putCarBeside();
    if (vehicle && !vehicle->enabled()) {
        // Stopped in the water: it waits at its stand again, ready to ride.
        Place(vehicle->gameObject(), standPosition_, standRotation_);
        vehicle->setEnabled(true);
        if (water) water->already = false;
    }
    car_ = nullptr;
    if (vehicle) engine::Debug::Log(vehicle->gameObject().name() + ": off");
}

void BikeStation::putCarBeside() {
    if (!car_ || !vehicle) return;
    // The car comes down on the ground four metres to the vehicle's right.
    engine::Transform& v = vehicle->transform();
    Vec3 right = v.right();
    // Flattened, so a leaning vehicle still gives a full four metres sideways: (0.6, 0.8, 0)
    // becomes (1, 0, 0). Lying with its right side straight up it leaves no direction, and world
    // right is used.
    right.y = 0;
    Vec3 at = v.position() + (right.length() > 0.01f ? right.normalized() : Vec3::right()) * 4;
    engine::RaycastHit hit;
    // The ray starts 5 m above the spot and reaches 25 m below it; with no hit the car keeps the
    // vehicle's height.
    if (engine::Physics::Raycast(at + Vec3{0, 5, 0}, Vec3::down(), hit, 30)) at = hit.point;
    // Only the heading is taken over, so the car stands level even if the vehicle lies on its
    // side.
    Place(car_->gameObject(), at + Vec3{0, 0.6f, 0}, engine::Quat::Euler(0, v.eulerAngles().y, 0));
    HoldCar(*car_, false);
    WatchedByTraffic(car_->transform());
}
