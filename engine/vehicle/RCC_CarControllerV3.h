#pragma once
// The car controller that player and computer-driven cars carry. It turns
// throttle, brake, steering and handbrake inputs into wheel torques and
// steering through a real drivetrain (engine torque curve, clutch, automatic
// gearbox with reverse, final drive, open or limited-slip differential), sets
// the anti-roll bars, aerodynamic drag and downforce, applies the handling
// behaviour's grip and its assists (ABS, traction control, ESP, steering and
// yaw helpers, all as forces and torques), and reports speed, revolutions,
// gear, per-wheel drift and whether the car is airborne. Inputs are written by
// the mobile input component (player) or by a driver AI (AIController set).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/vehicle/Drivetrain.h"
#include "engine/vehicle/RCC_Settings.h"
#include "engine/vehicle/RCC_WheelCollider.h"

namespace engine {

class Rigidbody;

class RCC_CarControllerV3 : public Component {
public:
    enum class WheelType { FWD, RWD, AWD };
    enum class DifferentialType { Open, Limited };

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

    // --- engine and gearbox ---
    float engineTorque = 320;                       // N m at the crank, the torque curve's peak
    float minEngineRPM = 900, maxEngineRPM = 7000;  // idle and redline
    float peakTorqueRPM = 4000;
    std::vector<float> gearRatios{3.3f, 2.1f, 1.5f, 1.18f, 0.96f, 0.8f};
    float reverseGearRatio = 3.2f;
    float finalRatio = 3.7f;
    float gearShiftingDelay = 0.25f;  // s
    float engineInertia = 0.2f;       // kg m^2
    DifferentialType differential = DifferentialType::Open;
    float limitedSlipLock = 0.4f;   // share of the axle's torque a limited-slip differential moves
    float frontTorqueShare = 0.4f;  // all-wheel drive: the front axle's share
    // --- brakes, steering, chassis ---
    float brakeTorque = 2400;  // N m per wheel at full pedal (times the wheel's multiplier)
    float handbrakeTorque = 6000;
    float maxspeed = 220;        // km/h, the car's rated top speed (drag against power sets it)
    float maxReverseSpeed = 40;  // km/h
    float steerAngle = 38, highspeedsteerAngle = 12, highspeedsteerAngleAtspeed = 120;
    float antiRollFrontHorizontal = 9000, antiRollRearHorizontal = 7000;  // N per m of roll
    float downForce = 0.6f;                                               // N per (m/s)^2
    float aeroDrag = 0.38f;                                               // N per (m/s)^2
    float frontGrip = 1, rearGrip = 1;  // sideways stiffness of this car's tyres

    // --- state read by the game ---
    float speed = 0;  // km/h along the nose, negative when reversing
    float engineRPM = 0;
    int currentGear = 0;  // forward gear from 0 (0 too in reverse)
    int direction = 1;    // -1 in reverse
    bool changingGear = false;
    bool isGrounded = false;   // some wheel touches the ground
    bool groundedAll = false;  // no wheel touches the ground; refreshed every physics step
    bool driftingNow = false;
    float driftAngle = 0;
    bool ABS = false, TCS = false, ESP = false;  // assists in use (from the handling)

    // --- nitro ---
    bool useNOS = false;
    float NoS = 100, NoSConsumption = 25, NoSRegenerateTime = 10, NoSRegenerateRate = 10;
    float NoSTorqueFactor = 1.6f;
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
    int gearCount() const { return static_cast<int>(gearRatios.size()); }
    // Engine revolutions per driven-wheel revolution in the gear in use.
    float currentRatio() const;
    // Undoes damage: engine back on, wheels back on.
    void repairCar();
    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    void KillOrStartEngine() { engineRunning = !engineRunning; }
    void SetCanControl(bool on) { canControl = on; }
    // The wheels' pose from the named children under "Wheel Colliders"; Awake does it.
    void FindWheels();

private:
    struct Pedals {
        float throttle = 0, braking = 0;
    };
    // A wheel as this step sees it: the handles resolved once, since nothing
    // can go away while the step runs.
    struct StepWheel {
        RCC_WheelCollider* rcc = nullptr;
        WheelCollider* wheel = nullptr;
        bool works = false;  // enabled and in the simulation
    };
    void resolveWheels();
    StepWheel resolve(const Ref<RCC_WheelCollider>& r) const;
    void readState(Rigidbody& body, float dt);
    void applyHandling(const RCC_Settings::Handling& h);
    void chooseDirection(float dt);
    Pedals pedals() const;
    void drive(const RCC_Settings::Handling& h, Pedals p, float dt);
    void splitToAxle(const StepWheel& left, const StepWheel& right, float torque, float inertia,
                     float dt);
    void brake(const RCC_Settings::Handling& h, Pedals p);
    void stabilise(const RCC_Settings::Handling& h);
    void steer(const RCC_Settings::Handling& h);
    void aerodynamics(Rigidbody& body);
    void assists(Rigidbody& body, const RCC_Settings::Handling& h, float dt);
    void nitro(float dt);
    float wantedYawRate() const;
    void refreshSetup();

    Ref<Rigidbody> rigid_;
    std::vector<StepWheel> wheels_;
    StepWheel fl_, fr_, rl_, rr_;
    float wheelbase_ = 0;  // m between the axles
    Drivetrain drivetrain_;
    Drivetrain::Setup setup_;  // the tunables above, as the drivetrain reads them
    float nosRegenerateTimer_ = 0;
    float stoppedWithBrake_ = 0;  // s held at a standstill on the brake, before reverse
    float forwardAcceleration_ = 0, lastForwardSpeed_ = 0;  // m/s^2, m/s
    float yawRate_ = 0;  // rad/s about the car's up, + turning right
};

}  // namespace engine
