/*
 * Turns hits, shots and elapsed time into falling health, visible damage and a change of driving
 * mode. Collisions go through handleCollision and shots through OnWeaponAttack; both can lower
 * VehicleHealth, pass it to UpdateVehicleStatus for the effects and end in DetachVehicleFromRails.
 * TrafficAIUpdate is the clock: it advances the hit cooldown, blinks the hazards, burns down a car
 * without health and runs the driving steps of one that has left its lane. Setup comes first, as
 * it supplies the body, record, lamps and materials used later; once IsDestroyed is set, hits and
 * status changes are ignored until ResetVehicle.
 */
#include "game/traffic/AICarHandler.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/traffic/TrafficData.h"
#include "game/traffic/TrafficLaneManager.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// Returns null for an empty name or a failed instantiate, so callers must check before using the
// result. The pose is local to the parent, which makes the effect ride along with the car.
GameObject* Spawn(const std::string& resource, engine::Transform& parent, Vec3 localPos,
                  Vec3 localEuler) {
    if (resource.empty()) return nullptr;
    GameObject* go = engine::World::current().Instantiate(resource);
    if (!go) return nullptr;
    go->transform().SetParent(&parent, false);
    go->transform().setLocalPosition(localPos);
    go->transform().setLocalRotation(Quat::Euler(localEuler));
    go->transform().setLocalScale(Vec3::one());
    return go;
}

}  // namespace

float AICarHandler::dt() const {
    return engine::Time::deltaTime();
}

void AICarHandler::Setup(engine::Rigidbody* NewRigidbody, VehicleTrafficData* NewVehicleData,
                         GameObject* NewHazardsOffTransform, GameObject* NewHazardsOnTransform) {
    SelfRigidbody = NewRigidbody;
    SelfVehicleData = NewVehicleData;
    HazardsActiveTransform = NewHazardsOnTransform;
    HazardsDisabledTrasform = NewHazardsOffTransform;
    // Both lamp objects share this one visible place: whichever should show is put here and the
    // other is moved to HazardsDisabledPos.
    if (NewHazardsOffTransform)
        HazardsActivePos = NewHazardsOffTransform->transform().localPosition();
    TimeSinceLastImpact = 0;
    // Cleared first so that a repeated Setup does not append to old angles. Null wheels get no
    // entry.
    Config.FrontWheelsInitalRotations.clear();
    for (const auto& w : Config.FrontWheels)
        if (w) Config.FrontWheelsInitalRotations.push_back(w->transform().localEulerAngles());
    Config.RearWheelsInitialRotations.clear();
    for (const auto& w : Config.RearWheels)
        if (w) Config.RearWheelsInitialRotations.push_back(w->transform().localEulerAngles());
    // The configured value is an offset added to the body's current centre of mass, so each
    // further Setup on the same body shifts it again.
    if (NewRigidbody)
        NewRigidbody->setCenterOfMass(NewRigidbody->centerOfMass() + Config.CenterOfMass);
    // Saved while the body still has its normal look; ResetVehicle puts these back after the burnt
    // material has replaced them.
    if (engine::MeshRenderer* body = VehicleBodyRenderer.get())
        VehicleBodyMaterials = body->materials;
    UpdateVehicleStatus();
}

void AICarHandler::ResetVehicle() {
    // Must run before IsDestroyed is cleared below, because the flag tells whether the materials
    // were swapped.
    if (IsDestroyed && !VehicleBodyMaterials.empty())
        if (engine::MeshRenderer* body = VehicleBodyRenderer.get())
            body->materials = VehicleBodyMaterials;
    VehicleHealth = 1;
    IsDestroyed = false;
    SetHazardsActive(false);
    if (SmokeParticles) engine::Destroy(&SmokeParticles->gameObject());
    if (FireParticles) engine::Destroy(&FireParticles->gameObject());
    if (Explosion) engine::Destroy(Explosion.get());
    // With the references empty, the next drop in health spawns fresh effects.
    SmokeParticles = nullptr;
    FireParticles = nullptr;
    Explosion = nullptr;
    if (engine::AudioSource* burning = BurningAudioSource.get()) burning->Stop();
}

void AICarHandler::DamageVehicle(float DamageAmount) {
    // 100 points equal full health: 25 points take a new car from 1 to 0.75, where smoke begins.
    VehicleHealth -= DamageAmount / 100.0f;
    UpdateVehicleStatus();
}

void AICarHandler::OnWeaponAttack(float Damage) {
    if (IsDestroyed) return;
    // Shots count five times as much as DamageVehicle: 20 points cost 1.0, which takes a new car
    // to 0 and sets it on fire.
    VehicleHealth -= Damage * 5.0f / 100.0f;
    UpdateVehicleStatus();
    DetachVehicleFromRails();
}

// --- hits ---

void AICarHandler::OnCollisionEnter(const engine::Collision& collision) {
    handleCollision(&collision);
}

void AICarHandler::DebugBringOffRoad() {
    handleCollision(nullptr);
}

// A null collision means there is no impact data: sparks, sound and damage are skipped and only
// the detaching remains.
void AICarHandler::handleCollision(const engine::Collision* collision) {
    // One crash can report several contacts in quick succession; those within 0.1 s of the last
    // accepted one are dropped. TrafficAIUpdate advances this timer.
    if (IsDestroyed || TimeSinceLastImpact < 0.1f) return;
    TimeSinceLastImpact = 0;
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    bool playerHit = false;
    if (collision && manager) {
        const float v = collision->relativeVelocity.length();
        const Vec3 point =
            collision->contacts.empty() ? transform().position() : collision->contacts[0].point;
        if (v >= 10) manager->ActivateSparkAt(point);
        // The sound scale follows impact speed: 12 gives 0.8 with the small sound, 30 gives 0.75
        // with the big one, and 80 or more stays at 2.
        if (v >= 30)
            manager->PlayHitSound(manager->BigHitSound, engine::Clamp(v / 40.0f, 0.3f, 2.0f),
                                  point);
        else
            manager->PlayHitSound(manager->SmallHitSound, engine::Clamp(v / 15.0f, 0.3f, 1.0f),
                                  point);
        GameObject* other = collision->gameObject.get();
        if (!other && collision->collider) other = &collision->collider->gameObject();
        // PlayerLayer is a bit mask, so layer 8 tests the bit worth 256. The clamp keeps the shift
        // within 32 bits.
        if (other && (manager->PlayerLayer & (1 << std::clamp(other->layer(), 0, 31)))) {
            VehicleHealth -= v / 100.0f;
            UpdateVehicleStatus();
            playerHit = true;
        }
    }
    // A car already off its lane is not detached again, so further bumps do not restart its rejoin
    // wait.
    if (SelfVehicleData && SelfVehicleData->IsOnRoad) DetachVehicleFromRails();
    if (playerHit) RestorePlayerVelocity();
}

void AICarHandler::DetachVehicleFromRails() {
    if (IsDestroyed) return;
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    // Without a manager the car ignores the hit and stays on its lane.
    ActionWhenHit action =
        manager ? manager->TrafficActionWhenHit : ActionWhenHit::NothingIgnoreCollisions;
    engine::Rigidbody* body = SelfRigidbody.get();
    switch (action) {
        case ActionWhenHit::NothingIgnoreCollisions:
            return;
        case ActionWhenHit::StopBecomePhysical:
            SetWheelCollidersActive(true);
            if (SelfVehicleData) SelfVehicleData->IsOnRoad = false;
            SetHazardsActive(true);
            if (body) {
                // From here physics moves the body instead of the lane, so it needs gravity and
                // the wheel colliders enabled above.
                body->isKinematic = false;
                body->useGravity = true;
                body->interpolation = engine::RigidbodyInterpolation::None;
            }
            return;
        case ActionWhenHit::SmartAIDynamicallyRejoin:
            SetWheelCollidersActive(true);
            if (SelfVehicleData) SelfVehicleData->IsOnRoad = false;
            if (body) {
                body->isKinematic = false;
                body->useGravity = true;
            }
            // Drops a pending wait or path routine, so a shot during the wait starts the two
            // seconds afresh.
            StopRoutine(pathTask_);
            pathTask_ = StartRoutine(DelayedRejoin());
            return;
    }
    engine::Debug::LogError(
        "This TrafficLaneManager action when hit does is not setup on how to handle a collision!");
}

engine::Routine AICarHandler::DelayedRejoin() {
    co_await engine::WaitSeconds{2.0f};
    GenerateRejoinPath();
}

void AICarHandler::GenerateRejoinPath() {
    if (!SelfVehicleData) return;
    // The handle now refers to the path routine, which lets a later detach stop it. The
    // destination is passed by value and stays fixed for that run.
    pathTask_ = StartRoutine(GeneratePath(SelfVehicleData->LastTargetPosition));
}

void AICarHandler::RestoreAIVelocity() {
    if (engine::Rigidbody* body = SelfRigidbody.get()) {
        body->setVelocity(LastVelocity);
        body->setAngularVelocity(LastAngularVelocity);
    }
}

void AICarHandler::RestorePlayerVelocity() {
    engine::Debug::Log("Developer notice! Call RestorePlayerVelocity in your vehicle script here!");
}

void AICarHandler::SetWheelCollidersActive(bool WantActive) {
    // The cached flag starts as true, so the wheel colliders are expected to start enabled; a
    // first call with true changes nothing.
    if (WantActive == CacheIsWheelColliderActive) return;
    CacheIsWheelColliderActive = WantActive;
    for (const auto& w : Config.FrontWheels)
        if (w) w->setEnabled(WantActive);
    for (const auto& w : Config.RearWheels)
        if (w) w->setEnabled(WantActive);
}

void AICarHandler::SetHazardsActive(bool WantActive) {
    IsHazardsActive = WantActive;
    GameObject* on = HazardsActiveTransform.get();
    GameObject* off = HazardsDisabledTrasform.get();
    // Lamps are switched by moving them far below the car, not by deactivating them.
    if (on) on->transform().setLocalPosition(WantActive ? HazardsActivePos : HazardsDisabledPos);
    if (off) off->transform().setLocalPosition(WantActive ? HazardsDisabledPos : HazardsActivePos);
}

float AICarHandler::FixDegrees(float Input) {
    float b = Input;
    while (b < 0) b += 360;
    while (b > 360) b -= 360;
    while (b > 180) b -= 360;
    // The result is the angle turned by half a circle, from -180 up to just under 180: 10 gives
    // -170, 190 gives 10 and 180 gives 0.
    return b < 0 ? b + 180 : b - 180;
}

// --- per update ---

void AICarHandler::TrafficAIUpdate() {
    if (IsDestroyed) {
        Inputs.InputNitro = Inputs.WantedRPM = Inputs.InputAcceleration = 0;
        Inputs.InputHorizontal = Inputs.InputVertical = Inputs.Speed = Inputs.SpeedPercent = 0;
        Inputs.IsHandbrakeActive = true;
        Inputs.InputBrake = 1;
        return;
    }
    TimeSinceLastImpact += dt();
    UpdateHazards();
    // A car at zero health burns down by 0.05 a second, so going from 0 to the explosion at -0.5
    // takes ten seconds.
    if (VehicleHealth <= 0) {
        VehicleHealth -= dt() / 20.0f;
        UpdateVehicleStatus();
    }
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    // IsDestroyed is tested again because the burn-down above may have just destroyed the car.
    if (manager && manager->TrafficActionWhenHit == ActionWhenHit::SmartAIDynamicallyRejoin &&
        SelfVehicleData && !SelfVehicleData->IsOnRoad && !IsDestroyed) {
        UpdateAIInputs();
        UpdateVehicle();
        UpdateRaycasts();
    }
}

void AICarHandler::UpdateHazards() {
    // Runs for every near traffic car each frame: the lamp objects are looked up only
    // when they change.
    bool show;
    if (IsHazardsActive) {
        TimeSinceHazardsChanged += dt();
        if (TimeSinceHazardsChanged < 1.0f) return;
        TimeSinceHazardsChanged = 0;
        show = HazardsCurrentlyActive = !HazardsCurrentlyActive;
    } else if (HazardsCurrentlyActive) {
        // Runs once after the hazards are switched off mid-blink, to hide the lit lamps; later
        // calls return early.
        show = HazardsCurrentlyActive = false;
    } else {
        return;
    }
    if (GameObject* on = HazardsActiveTransform.get())
        on->transform().setLocalPosition(show ? HazardsActivePos : HazardsDisabledPos);
    if (GameObject* off = HazardsDisabledTrasform.get())
        off->transform().setLocalPosition(show ? HazardsDisabledPos : HazardsActivePos);
}

// The stages build on each other, so one heavy hit can start smoke, fire and explosion in a single
// call. Each effect is spawned once and then only adjusted.
void AICarHandler::UpdateVehicleStatus() {
    if (IsDestroyed) return;
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    if (!manager) return;
    const float h = VehicleHealth;
    if (h <= 0.75f && !manager->SmokeParticlesTemplate.empty()) {
        if (!SmokeParticles)
            if (GameObject* go =
                    Spawn(manager->SmokeParticlesTemplate, transform(), {0, 0, 2.75f}, {0, 180, 0}))
                SmokeParticles = go->GetComponentInChildren<engine::ParticleSystem>(true);
        if (engine::ParticleSystem* smoke = SmokeParticles.get()) {
            // Smoke thickens and darkens as health falls: at 0.75 the rate is 0.5 and the grey
            // 0.875, at 0 they are 2 and 0.5.
            smoke->emission.rateOverTime = (1 - h) * 2;
            float grey = 1 - 0.5f * engine::Clamp01(1 - h);
            smoke->main.startColor = {grey, grey, grey, 1};
        }
    }
    if (h <= 0 && !manager->FireParticlesTemplate.empty()) {
        if (!FireParticles)
            if (GameObject* go = Spawn(manager->FireParticlesTemplate, transform(),
                                       {0, 1.5f, 2.75f}, {-90, 180, 0}))
                FireParticles = go->GetComponentInChildren<engine::ParticleSystem>(true);
        if (engine::AudioSource* burning = BurningAudioSource.get()) {
            burning->setVolume(engine::Clamp01(1 - h));
            // This is reached every frame while the car burns, so the check keeps the sound from
            // restarting.
            if (!burning->isPlaying()) burning->Play();
        }
        if (engine::ParticleSystem* fire = FireParticles.get())
            fire->emission.rateOverTime = (1 - h) * 5;
    }
    if (h <= -0.5f && !manager->ExplosionParticlesTemplate.empty()) {
        // Destruction follows even when the explosion object could not be spawned.
        if (!Explosion) Explosion = Spawn(manager->ExplosionParticlesTemplate, transform(), {}, {});
        OnVehicleDestroyed();
    }
}

void AICarHandler::OnVehicleDestroyed() {
    IsDestroyed = true;
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    engine::MeshRenderer* body = VehicleBodyRenderer.get();
    // The burnt look is applied only if original materials were saved, as ResetVehicle could not
    // undo it otherwise.
    if (manager && body && !VehicleBodyMaterials.empty())
        for (auto& slot : body->materials) slot = manager->BurntMaterial;
}
