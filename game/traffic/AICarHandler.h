#pragma once
// A lane traffic vehicle's own mind. On its lane it only keeps its health,
// smoke, fire and hazard lights (the lane manager moves it). When it is hit it
// ignores the hit, becomes a physical wreck with hazards on, or becomes a
// self-driven car that works out a path over the navigation mesh back to its
// lane slot and drives it with a small driving model of its own (steering,
// throttle, brake, reversing when stuck, look-ahead rays, wheel friction and
// anti-roll), as the manager's TrafficActionWhenHit says.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/traffic/AICarData.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace engine
struct VehicleTrafficData;

class AICarHandler : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> SelfRigidbody;
    VehicleTrafficData* SelfVehicleData = nullptr;  // the manager's record (kept at a stable place)
    bool IsHazardsActive = false;
    engine::Ref<engine::GameObject> HazardsActiveTransform;
    engine::Ref<engine::GameObject> HazardsDisabledTrasform;
    bool HazardsCurrentlyActive = false;
    engine::Vec3 HazardsActivePos;
    engine::Vec3 HazardsDisabledPos{0, -10000, 0};
    float TimeSinceHazardsChanged = 0;
    engine::Vec3 LastVelocity, LastAngularVelocity;
    float TimeSinceLastImpact = 0;
    AICarVehicleData PathData;
    AICarVehicleConfig Config;
    AICarInputs Inputs;
    std::vector<float> RaycastHitDistance;
    int CurRaycastId = 0;
    bool CacheIsWheelColliderActive = true;
    float VehicleHealth = 1;
    bool IsDestroyed = false;
    engine::Ref<engine::AudioSource> BurningAudioSource;
    engine::Ref<engine::ParticleSystem> SmokeParticles, FireParticles;
    engine::Ref<engine::GameObject> Explosion;
    engine::Ref<engine::MeshRenderer> VehicleBodyRenderer;
    std::vector<engine::MaterialPtr> VehicleBodyMaterials;
    float VisionAngle = 80;
    float AngleInc = 20;

    void Setup(engine::Rigidbody* NewRigidbody, VehicleTrafficData* NewVehicleData,
               engine::GameObject* NewHazardsOffTransform,
               engine::GameObject* NewHazardsOnTransform);
    void ResetVehicle();
    void DamageVehicle(float DamageAmount);
    void OnWeaponAttack(float Damage);
    void TrafficAIUpdate();
    void TrafficAIFixedUpdate();
    void SetWheelCollidersActive(bool WantActive);
    void SetHazardsActive(bool WantActive);
    void DetachVehicleFromRails();
    void RestoreAIVelocity();
    void RestorePlayerVelocity();
    void DebugBringOffRoad();
    static float FixDegrees(float Input);
    void GenerateRejoinPath();

    void OnCollisionEnter(const engine::Collision& collision) override;

    // The steering of the driving model toward TargetPos; Distance is how far it is.
    void AIInputCalculation(engine::Vec3 SourcePos, engine::Vec3 TargetPos, float& Distance);
    void UpdateAIInputs();
    void UpdateVehicle();
    void UpdateRaycasts();
    void UpdateVehicleStatus();
    void UpdateHazards();
    void CalculateAntiRoll();

private:
    void handleCollision(const engine::Collision* collision);
    void OnVehicleDestroyed();
    void UpdateDestination();
    engine::Routine GeneratePath(engine::Vec3 Destination);
    engine::Routine DelayedRejoin();
    float dt() const;
    engine::RoutineHandle pathTask_;
};
