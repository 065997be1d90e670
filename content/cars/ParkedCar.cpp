#include "content/cars/ParkedCar.h"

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
    engine::Vec3 p = car.position();
    engine::Quat q = car.rotation();
    if (!known_) {
        // Settled where it was put: that is its spot.
        known_ = true;
        restPosition_ = p;
        restRotation_ = q;
        return;
    }
    if (engine::Distance(p, restPosition_) < restDistance &&
        engine::Angle(q, restRotation_) < 2.0f)
        return;
    // Pushed and at rest again: the holder moves there, the car keeps its pose.
    engine::Transform* parent = car.parent();
    engine::Quat between = parent ? h->transform().rotation().inverse() * parent->rotation()
                                  : engine::Quat{};
    h->transform().SetPositionAndRotation(p, q * between.inverse());
    car.setLocalPosition({});
    car.setLocalRotation({});
    restPosition_ = car.position();
    restRotation_ = car.rotation();
}

}  // namespace content
