/*
 * Throws the rider off at a collision and puts him back on later. A crash clears isActive,
 * switches the rider off, starts the ragdoll and starts a timed recovery. The recovery waits until
 * the vehicle is no longer lying down, seats the rider and, after a further pause, sets isActive
 * again. While isActive is false collisions are ignored.
 */
#include "game/vehicles/CrashChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeRider.h"
#include "game/vehicles/RiderRagdoll.h"

namespace {
// 0.2 is the cosine of about 78 degrees, so a vehicle tilted further than that counts as lying.
constexpr float kLying = 0.2f;      // up axis . world up under this: on its side or roof
constexpr float kRecoverWait = 3;   // s
constexpr float kActivateWait = 3;  // s
}  // namespace

void CrashChecker::Awake() {
    checker = gameObject().GetComponent<engine::Collider>();
    engine::Transform& root = transform().root();
    // The sensor sits among the vehicle's own colliders and would otherwise report them as
    // crashes.
    if (engine::Collider* own = checker.get())
        for (engine::Collider* c :
             root.gameObject().GetComponentsInChildren<engine::Collider>(true))
            if (c != own) engine::Physics::IgnoreCollision(*own, *c);
    isActive = true;
    renders.clear();
    for (auto* r : root.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        renders.emplace_back(r);
    // The search includes inactive objects, since the rider may be switched off at this moment.
    driver = root.gameObject().GetComponentInChildren<BikeRider>(true);
    vehicle = root.gameObject().GetComponentInChildren<BikeController>(true);
    driverPhysics = root.gameObject().GetComponentInChildren<RiderRagdoll>(true);
}

void CrashChecker::OnCollisionEnter(const engine::Collision&) {
    if (!isActive) return;
    // Cleared first, so further contacts of the same crash do not throw the rider twice.
    isActive = false;
    BikeRider* rider = driver.get();
    if (!rider || !rider->enabled()) {
        setEnabled(false);  // nobody on it to throw
        return;
    }
    if (vehicle) vehicle->ForceStopControl();
    rider->setEnabled(false);
    StopRoutine(waitAndResset_);
    waitAndResset_ = StartRoutine(WaitAndResset());
    if (checker) checker->setEnabled(false);
    if (driverPhysics) {
        RiderRagdoll::Motion motion;
        if (BikeController* v = vehicle.get()) {
            // The motion from the start of the step is used, because the impact has already
            // changed the body's current velocity.
            motion = {v->lastVelocity, v->lastAngularVelocity, {}};
            if (engine::Rigidbody* body = v->rigid())
                motion.centreOfMass = body->worldCenterOfMass();
        }
        driverPhysics->SetRagdoll(true, motion);
    }
    engine::Debug::Log("Crash: the rider falls off " + transform().root().gameObject().name());
}

engine::Routine CrashChecker::WaitAndResset() {
    co_await engine::WaitSeconds{kRecoverWait};
    // isActive is true here if another recovery has finished during the wait; then there is
    // nothing to do.
    if (!isActive) co_await Resset();
}

// Begins the recovery without the first wait; a call during a running one replaces it.
void CrashChecker::StartResset() {
    StopRoutine(resset_);
    resset_ = StartRoutine(Resset());
}

engine::Routine CrashChecker::Resset() {
    if (isActive) co_return;
    const engine::Transform& root = transform().root();
    co_await engine::WaitWhile{
        [&root] { return engine::Dot(root.up(), engine::Vec3::up()) < kLying; }};
    // Another recovery got there first (the rider is back on already), or the rider
    // left the vehicle meanwhile (the checker is off): nobody to put back on.
    if (isActive || (driver && driver->enabled()) || !enabled()) co_return;
    StopRoutine(waitAndActivate_);
    waitAndActivate_ = StartRoutine(WaitAndActivate());
    // Must come before the rider is switched on: his OnEnable gives the control back, and the
    // reverse order would take it away again.
    if (vehicle) vehicle->ForceStopControl();
    if (driver) driver->setEnabled(true);
    // The sensor is on again now, but contacts count only once WaitAndActivate has run, which
    // gives the rider 3 s to get going.
    if (checker) checker->setEnabled(true);
    if (driverPhysics) driverPhysics->SetRagdoll(false);
    engine::Debug::Log("Crash: the rider is back on " + root.gameObject().name());
}

engine::Routine CrashChecker::WaitAndActivate() {
    co_await engine::WaitSeconds{kActivateWait};
    isActive = true;
}

// True sets the alpha to 1 and false to 0. The shared material is changed, so other renderers
// using it change as well.
void CrashChecker::MakeTransparent(bool value) {
    for (const auto& r : renders)
        if (r)
            if (engine::MaterialPtr m = r->sharedMaterial()) m->color.a = value ? 1.0f : 0.0f;
}
