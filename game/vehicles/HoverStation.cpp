/*
 * Swaps the player between their car and the hover car. While nobody rides, Update shows the enter
 * button by distance; while riding, it only records the height. Enter and Leave mirror each other,
 * guarded by riding, and car_ carries the car left behind from one to the other, so Leave returns
 * that very car whatever the spawner holds by then.
 */
#include "game/vehicles/HoverStation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Show.h"
#include "game/drive/SelectCar.h"
#include "game/vehicles/HoverController.h"
#include "game/vehicles/HoverDriveInput.h"
#include "game/vehicles/VehicleStand.h"

using engine::Vec3;
using vehicle_stand::HoldCar;
using vehicle_stand::WatchedByTraffic;

void HoverStation::Update() {
    if (!hover) return;
    if (riding) {
        engine::RaycastHit hit;
        Vec3 at = hover->transform().position();
        // A miss, such as from more than 50 m up, leaves the record as it was.
        if (engine::Physics::Raycast(at, Vec3::down(), hit, 50, hover->GroundLayer))
            rideHighest = std::max(rideHighest, hit.distance);
        return;
    }
    bool near = false;
    if (spawner && spawner->inCar && spawner->currentCar) {
        Vec3 d = spawner->currentCar->transform().position() - hover->transform().position();
        near = d.length() < enterDistance;
    }
    // The button is switched only when its state differs, not every frame.
    if (enterButton && enterButton->activeSelf() != near) enterButton->SetActive(near);
}

void HoverStation::Enter() {
    if (riding || !hover || !spawner || !spawner->currentCar) return;
    riding = true;
    car_ = spawner->currentCar;
    HoldCar(*car_, true);
    Show(enterButton, false);
    Show(spawner->carUI, false);
    Show(spawner->carControl, false);
    Show(spawner->carCamera, false);
    Show(hoverCamera, true);
    Show(hoverUI, true);
    if (input) input->setEnabled(true);
    WatchedByTraffic(hover->transform());
    rideStart = hover->transform().position();
    rideHighest = 0;
    engine::Debug::Log("Hover car: in");
}

void HoverStation::Leave() {
    if (!riding) return;
    riding = false;
    // HoverDriveInput::OnDisable empties the slots and ends the nitro, so the parked hover car is
    // not left driving.
    if (input) input->setEnabled(false);
    Show(hoverUI, false);
    Show(hoverCamera, false);
    if (spawner) {
        Show(spawner->carCamera, true);
        Show(spawner->carControl, true);
        Show(spawner->carUI, true);
    }
    if (car_ && hover) {
        // The car comes down on the ground four metres to the hover car's right.
        engine::Transform& h = hover->transform();
        Vec3 right = h.right();
        // Flattened so that a tilted hover car does not put the car up in the air or under the
        // ground. Lying on its side, its right axis is nearly vertical and leaves no direction, so
        // world right stands in.
        right.y = 0;
        Vec3 at = h.position() + (right.length() > 0.01f ? right.normalized() : Vec3::right()) * 4;
        engine::RaycastHit hit;
        // The ray starts 5 m up and reaches 25 m below the hover car's height, which finds ground
        // on a slope rising to the side as well; without a hit the hover car's own height is used.
        if (engine::Physics::Raycast(at + Vec3{0, 5, 0}, Vec3::down(), hit, 30)) at = hit.point;
        float yaw = h.eulerAngles().y;
        // Body and transform get the same pose, 0.6 m above the ground and with only the yaw kept,
        // so the car lands level; the old speed and spin are cleared.
        if (auto* body = car_->gameObject().GetComponent<engine::Rigidbody>()) {
            body->setPosition(at + Vec3{0, 0.6f, 0});
            body->setRotation(engine::Quat::Euler(0, yaw, 0));
            body->setVelocity({});
            body->setAngularVelocity({});
        }
        car_->transform().SetPositionAndRotation(at + Vec3{0, 0.6f, 0},
                                                 engine::Quat::Euler(0, yaw, 0));
        // Control comes back only once the car is in its new place.
        HoldCar(*car_, false);
        WatchedByTraffic(car_->transform());
    }
    car_ = nullptr;
    if (hover) {
        char line[120];
        Vec3 d = hover->transform().position() - rideStart;
        std::snprintf(
            line, sizeof line,
            "Hover car: out, %.0f m from where it was taken, at most %.1f m above the ground",
            std::hypot(d.x, d.z), rideHighest);
        engine::Debug::Log(line);
    }
}
