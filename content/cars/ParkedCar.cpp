#include "content/cars/ParkedCar.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace content {

namespace {

// Enough to hold a car on a slope and make a pushed one skid.
constexpr float kParkingBrake = 5000;  // N m per wheel

}  // namespace

void ParkCar(engine::GameObject& car, engine::Transform* holder) {
    if (auto* controller = car.GetComponent<engine::RCC_CarControllerV3>())
        controller->setEnabled(false);
    for (auto* wheel : car.GetComponentsInChildren<engine::WheelCollider>(true)) {
        wheel->motorTorque = 0;
        wheel->brakeTorque = kParkingBrake;
    }
    if (auto* body = car.GetComponent<engine::Rigidbody>()) {
        body->isKinematic = false;
        // Nothing to draw between steps while it rests; a hit wakes it.
        body->interpolation = engine::RigidbodyInterpolation::None;
    }
    if (holder)
        car.AddComponent<ParkedCarRest>()->holder = &holder->gameObject();
}

void ParkedCarRest::LateUpdate() {
    auto* body = GetComponent<engine::Rigidbody>();
    engine::GameObject* h = holder.get();
    if (!body || !h || !body->IsSleeping()) return;
    engine::Transform& car = transform();
    engine::Transform& ht = h->transform();
    const engine::Vec3 p = car.position();
    const engine::Quat q = car.rotation();
    // Where the holder says the car stands and which way it faces.
    auto yaw = [](engine::Quat r) {
        engine::Vec3 f = r * engine::Vec3::forward();
        return std::atan2(f.x, f.z) * engine::kRad2Deg;
    };
    const engine::Quat said = car.parent() ? car.parent()->rotation() : ht.rotation();
    const float turn = engine::DeltaAngle(yaw(said), yaw(q));
    if (engine::Distance(p, ht.position()) < restDistance && std::fabs(turn) < 2.0f) return;
    // At rest somewhere else (settled on its springs, or pushed): the holder
    // moves there and turns with it about the vertical only (its own odd turn
    // stays, so whoever reads its angles gets clean ones); the car keeps its pose.
    ht.SetPositionAndRotation(p, engine::Quat::Euler(0, turn, 0) * ht.rotation());
    car.SetPositionAndRotation(p, q);
    // The body stays where it is and asleep: moving the holder is no push.
    body->setPosition(p);
    body->Sleep();
}

}  // namespace content
