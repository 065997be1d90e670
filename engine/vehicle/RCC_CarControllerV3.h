#pragma once
// The car controller that player and computer-driven cars carry: it turns
// throttle, brake, steering and handbrake inputs into wheel torques and
// steering, runs the engine revolutions and the automatic gearbox, applies
// the global handling behaviour's grip and assists, and reports speed,
// per-wheel drift and whether the car is airborne. Inputs are written by the
// mobile input component (player) or by a driver AI (AIController set).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/vehicle/RCC_Settings.h"
#include "engine/vehicle/RCC_WheelCollider.h"

namespace engine {

class Rigidbody;

class RCC_CarControllerV3 : public Component {
public:
    enum class WheelType { FWD, RWD, AWD };

    // --- inputs: throttle, brake and handbrake 0..1, steering -1..1 ---
    float gasInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, boostInput = 0;
    bool canControl = true;
    // Set by a driver AI: the mobile input leaves this car alone.
    bool AIController = false;
    Ref<Component> AiCar;
    bool engineRunning = true;

    // --- wheels and body ---
    Ref<RCC_WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider,
        RearRightWheelCollider;
    std::vector<Ref<RCC_WheelCollider>> allWheelColliders;
    Ref<GameObject> COM;  // where the centre of mass sits; the body's own when empty
    WheelType wheelTypeChoise = WheelType::RWD;

    // --- engine, gears, brakes, steering ---
    float engineTorque = 2600;  // N m at the driven wheels in first gear, all wheels together
    float brakeTorque = 2400;   // N m per wheel
    float handbrakeTorque = 6000;
    float minEngineRPM = 900, maxEngineRPM = 7000;
    float maxspeed = 220;        // km/h
    float maxReverseSpeed = 40;  // km/h
    int totalGears = 6;
    float lastGearTorqueShare = 0.4f;  // torque in top gear relative to first
    float steerAngle = 38, highspeedsteerAngle = 12, highspeedsteerAngleAtspeed = 120;
    float antiRollFrontHorizontal = 9000, antiRollRearHorizontal = 7000;
    float downForce = 0.6f;             // N per (m/s)^2 while on the ground
    float aeroDrag = 0.38f;             // N per (m/s)^2
    float frontGrip = 1, rearGrip = 1;  // sideways stiffness of this car's tyres

    // --- state read by the game ---
    float speed = 0;  // km/h along the nose, negative when reversing
    float engineRPM = 0;
    int currentGear = 0;
    int direction = 1;
    bool changingGear = false;
    bool isGrounded = false;   // some wheel touches the ground
    bool groundedAll = false;  // no wheel touches the ground; refreshed every physics step
    bool driftingNow = false;
    float driftAngle = 0;
    bool ABS = false, TCS = false, ESP = false;  // assists in use (from the handling)

    // --- nitro ---
    bool useNOS = false;
    float NoS = 100, NoSConsumption = 25, NoSRegenerateTime = 10, NoSRegenerateRate = 10;
    float NoSTorqueFactor = 1.6f, NoSMaxSpeedFactor = 1.15f;
    // The game's nitro tank, if it linked itself to this car.
    Ref<Component> nitrous;

    // --- damage ---
    bool useDamage = true;
    float damage = 0;  // collision energy taken since the last repair

    // The game's addition to collision handling (e.g. bumps refilling nitro).
    static std::function<void(RCC_CarControllerV3&, const Collision&)> collisionHandler;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // The enabled controllers, for the mobile input (cheaper than searching the world).
    static std::vector<RCC_CarControllerV3*> ActiveControllers();

    Rigidbody* rigid() const;
    // Undoes damage: engine back on, wheels back on.
    void repairCar();
    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    void KillOrStartEngine() { engineRunning = !engineRunning; }
    void SetCanControl(bool on) { canControl = on; }
    // The wheels' pose from the named children under "Wheel Colliders"; Awake does it.
    void FindWheels();

private:
    void readState(Rigidbody& body);
    void applyHandling(const RCC_Settings::Handling& h);
    void gearbox(float dt);
    void drive(Rigidbody& body, const RCC_Settings::Handling& h, float dt);
    void steer(const RCC_Settings::Handling& h);
    void antiRoll(Rigidbody& body, RCC_WheelCollider* left, RCC_WheelCollider* right,
                  float stiffness);
    void assists(Rigidbody& body, const RCC_Settings::Handling& h, float dt);
    void nitro(float dt);
    float driveShare(const RCC_WheelCollider& w) const;
    int poweredWheels() const;

    Ref<Rigidbody> rigid_;
    float nosRegenerateTimer_ = 0;
};

}  // namespace engine
