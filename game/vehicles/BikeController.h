#pragma once
// The controller of the two-wheeler kind (the motorbike and the quad): gas,
// brake and steering turn into wheel torques and the front wheels' steer
// angle, with a top speed and a reverse at a standstill. A motorbike holds
// itself up while someone rides it (a roll torque that leans into turns); once
// its control stops (ForceStopControl, or the rider off it) it falls over like
// any loose body.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

class BikeController : public engine::Component {
public:
    using WheelRef = engine::Ref<engine::WheelCollider>;

    // --- inputs: gas and brake 0..1, steering -1..1 (+ right) ---
    float gasInput = 0, brakeInput = 0, steerInput = 0;
    bool canControl = false;  // someone rides it

    std::vector<WheelRef> steeredWheels, drivenWheels, allWheels;
    // Each wheel's model, turned and spun to the wheel's pose every frame (same order as
    // allWheels).
    std::vector<engine::Ref<engine::GameObject>> wheelModels;
    float motorTorque = 420;    // N m over the driven wheels at full gas
    float brakeTorque = 900;    // N m per wheel at full brake
    float reverseTorque = 160;  // N m back at a standstill with the brake held
    float maxSteerAngle = 30, highSpeedSteerAngle = 8;  // degrees, the second at top speed
    float maxSpeed = 130;                               // km/h
    float maxReverseSpeed = 15;                         // km/h

    // Self-balance (the motorbike): how far it leans into a full turn at speed, and the roll
    // torque's stiffness and damping (as accelerations, 1/s^2 and 1/s).
    bool balance = false;
    float maxLean = 30;  // degrees
    float leanStiffness = 70, leanDamping = 14;

    float speed = 0;  // km/h along the nose, negative backwards
    // The body's motion as the last physics step began: what a crash in that step interrupted.
    engine::Vec3 lastVelocity, lastAngularVelocity;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    // The control stops: inputs zero, no drive, no balance, until a rider takes it again.
    void ForceStopControl();
    engine::Rigidbody* rigid() const;

private:
    void holdUp(engine::Rigidbody& body, float dt);
    engine::Ref<engine::Rigidbody> rigid_;
};
