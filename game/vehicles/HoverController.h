#pragma once
// The hover car: a free rigid body held above the ground by four lift probes
// (ray springs: no lift at the hover height, full lift at the ground), pushed
// along its nose and turned by torque, and thrown up by raising its hover
// height for a moment. Its inputs sit in four slots the on-screen buttons
// write (0 and 1 drive, 2 and 3 steering); the wheeled car's controls (gas,
// brake, left, right, nitro) reach the same slots through HoverDriveInput.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

class HoverController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using ParticlesRef = engine::Ref<engine::ParticleSystem>;

    bool flymode = false;
    float xx = 0, yy = 0;  // smoothed steering and drive
    std::array<float, 4> ctrl{};
    float speedCtrl0 = 0.3f, speedCtrl2 = 0.15f;  // s

    float GoUpForce = 12500;
    // Damping of each lift probe, N per m/s of its speed along its up axis; a
    // probe only ever pushes, never pulls the car down. 0 leaves bare springs.
    float liftDamping = 1500;
    float ForwardForce = 20000;
    float RotationTorque = 10000;
    std::vector<ObjectRef> RaycastHelpers;  // the four probes
    ObjectRef CenterRaycastHelper;
    float HeightFromGround = 2;   // m
    float GroundedThreshold = 4;  // m
    bool BlockAirControl = false;
    int GroundLayer = engine::Layers::kDefaultRaycastLayers;
    engine::Ref<engine::Rigidbody> hoverBody;

    bool grounded = false;
    std::vector<int> groundcount = std::vector<int>(4, 0);
    int allcount = 0;
    bool canrighting = true;
    float smallspeed = 5;  // m/s
    bool cano = true;
    float drag1 = 1.5f, drag2 = 0.1f;

    float normHeight = 2, jumpHeight = 6;  // m
    float jumpwait = 0.3f;                 // s raised
    bool jumping = false;
    float waitAfterJump = 1.0f;  // s

    bool enablHoverParticles = true, enablNitroParticles = false;
    std::vector<ParticlesRef> HoverFires, NitroFires;
    engine::Color hovercolor, nitrocolor;
    float hoverA = 0.6f, nitroA = 0.8f;
    float hoverForce = 0;
    float nitroForce = 8;
    float hoverChangeSpeed = 0.3f;  // s

    bool canrotateWheels = true;
    std::vector<ObjectRef> WheelsFront, WheelsRear;
    float maxSteerAngle = 25, maxForceAngle = 20;                 // degrees
    float wheelReturnSpeed = 0.2f, wheelReturnSpeedSteer = 0.2f;  // s
    float steerWheel = 0, forceWheel = 0;                         // degrees

    // Shared with the wheeled car: its speed (km/h) and the nitro that pushes harder.
    float speed = 0;
    bool boostInput = false;
    float nitroMultiplier = 1.6f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void jump();
    void InputMovement(float forward, float side);

    // Critically damped approach of a value toward a target, its rate starting at rest.
    static float SmoothDamp(float current, float target, float smoothTime, float dt);

private:
    void particlescolors();
    void jumpParticles(float dt);
    void calculateAxis(float dt);
    void wheelsRotation(float dt);
    void toground();
    void checkGrounded();
    void PreserveDirectionInAir(float dt);
    void heightUp();
    engine::Routine jumpo();
    engine::Routine waitJump();
};
