/*
 * Watches a vehicle's tilt in an endless routine and stands it up again from the last upright
 * pose. check waits for confirm to finish before its next 3 s pause, so a reset and a new check
 * never overlap. Resset can also be called directly and acts without testing the tilt.
 */
#include "game/vehicles/VehicleResset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CrashChecker.h"

namespace {
constexpr float kCheckEvery = 3;    // s
constexpr float kConfirmAfter = 2;  // s
// upright() is the cosine of the tilt: below 0.2 the vehicle leans more than about 78 degrees,
// above 0.5 less than 60. In between it is neither reset nor is its pose saved.
constexpr float kLying = 0.2f;
constexpr float kUpright = 0.5f;
constexpr float kLift = 2;  // m above the last upright place
}  // namespace

void VehicleResset::Awake() {
    crashCheckers.clear();
    for (CrashChecker* c : world().FindObjectsOfType<CrashChecker>(true))
        crashCheckers.emplace_back(c);
    // The starting pose serves until the first upright check replaces it.
    checkPosition = transform().position();
    checkRotation = transform().rotation();
}

void VehicleResset::OnEnable() {
    // Disabling leaves a routine running: one check at a time, counted from this enable.
    StopRoutine(check_);
    check_ = StartRoutine(check());
}

float VehicleResset::upright() const {
    return engine::Dot(transform().up(), engine::Vec3::up());
}

engine::Routine VehicleResset::check() {
    while (true) {
        co_await engine::WaitSeconds{kCheckEvery};
        if (upright() < kLying) {
            co_await confirm();
        } else if (upright() > kUpright) {
            checkPosition = transform().position();
            checkRotation = transform().rotation();
        }
    }
}

engine::Routine VehicleResset::confirm() {
    co_await engine::WaitSeconds{kConfirmAfter};
    // A vehicle that has come up again during the wait is left alone.
    if (upright() < kLying) Resset();
}

void VehicleResset::Resset() {
    std::vector<engine::Collider*> switched;
    // Colliders are off during the jump to the new pose, and only those that were on are noted, so
    // one switched off for another reason stays off.
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>())
        if (c->enabled()) {
            c->setEnabled(false);
            switched.push_back(c);
        }
    engine::Vec3 at = checkPosition + engine::Vec3::up() * kLift;
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
        body->setPosition(at);
        body->setRotation(checkRotation);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    transform().SetPositionAndRotation(at, checkRotation);
    // Only a ridden vehicle's checker (switched on) has a rider to put back on.
    for (const auto& c : crashCheckers)
        if (c && c->enabled()) c->StartResset();
    for (engine::Collider* c : switched) c->setEnabled(true);
    engine::Debug::Log("Vehicle reset: " + gameObject().name() + " back on its wheels");
}
