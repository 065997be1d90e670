/*
 * Turns four input slots into forces on a hovering body. Each frame Update smooths the slots into
 * yy and xx; each physics step FixedUpdate refreshes grounded and then applies them, since both
 * the righting in the air and the forward push depend on grounded. HeightFromGround links the jump
 * to the lift: raising it lengthens and stiffens the ray springs, which throws the car up, and the
 * hover flames speed up with it.
 */
#include "game/vehicles/HoverController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

using engine::Vec3;

// Keeps no rate between calls, so the result depends only on its arguments. From 0 toward 1 with
// smoothTime 0.3 and dt 0.02, omega is 6.67, x 0.133 and decay 0.875, and one call returns about
// 0.008. The floor on smoothTime keeps the division finite when it is set to 0.
float HoverController::SmoothDamp(float current, float target, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = omega * change * dt;  // the rate is at rest when the step begins
    return target + (change + temp) * decay;
}

void HoverController::Awake() {
    // The first effect of each list gives the base colour for the whole list; later only the alpha
    // is replaced.
    if (!HoverFires.empty() && HoverFires[0]) hovercolor = HoverFires[0]->main.startColor;
    if (!NitroFires.empty() && NitroFires[0]) nitrocolor = NitroFires[0]->main.startColor;
    // checkGrounded sums entries 0 to 3 whatever the number of probes, so there must be at least
    // four.
    if (groundcount.size() < 4) groundcount.resize(4, 0);
}

void HoverController::Start() {
    hoverBody = gameObject().GetComponent<engine::Rigidbody>();
}

void HoverController::Update() {
    float dt = engine::Time::deltaTime();
    if (engine::Input::GetKeyDown("space")) jump();
    particlescolors();
    jumpParticles(dt);
    calculateAxis(dt);
}

void HoverController::FixedUpdate() {
    float dt = engine::Time::fixedDeltaTime();
    wheelsRotation(dt);
    toground();
    checkGrounded();
    PreserveDirectionInAir(dt);
    heightUp();
    InputMovement(yy, xx);
    // Metres per second to km/h: 10 m/s reads as 36.
    if (hoverBody) speed = hoverBody->velocity().length() * 3.6f;
}

namespace {
// Hides or shows whole effect objects, touching the active state only when it changes, and
// refreshes colour and speed on the shown ones each call.
void ShowEffects(std::vector<HoverController::ParticlesRef>& fires, bool on, engine::Color color,
                 float alpha, float startSpeed) {
    for (auto& fire : fires) {
        if (!fire) continue;
        engine::GameObject& go = fire->gameObject();
        if (!on) {
            if (go.activeSelf()) go.SetActive(false);
            continue;
        }
        if (!go.activeSelf()) go.SetActive(true);
        color.a = alpha;
        fire->main.startColor = color;
        fire->main.startSpeed = startSpeed;
    }
}
}  // namespace

void HoverController::particlescolors() {
    hovercolor.a = hoverA;
    nitrocolor.a = nitroA;
    ShowEffects(HoverFires, enablHoverParticles, hovercolor, hoverA, hoverForce);
    ShowEffects(NitroFires, enablNitroParticles, nitrocolor, nitroA, nitroForce);
}

void HoverController::jumpParticles(float dt) {
    // The flame speed follows the hover height: the target is 6 at the normal height of 2 m and 14
    // while a jump holds it at 6 m.
    hoverForce = SmoothDamp(hoverForce, HeightFromGround * 2 + 2, hoverChangeSpeed, dt);
}

void HoverController::calculateAxis(float dt) {
    // Letting go of both slots stops at once; two slots that cancel ease to 0.
    if (ctrl[0] != 0 || ctrl[1] != 0)
        yy = SmoothDamp(yy, ctrl[0] + ctrl[1], speedCtrl0, dt);
    else
        yy = 0;
    if (ctrl[2] != 0 || ctrl[3] != 0)
        xx = SmoothDamp(xx, ctrl[2] + ctrl[3], speedCtrl2, dt);
    else
        xx = 0;
}

void HoverController::wheelsRotation(float dt) {
    if (!canrotateWheels) return;
    float forceTarget = yy > 0 ? maxForceAngle : yy < 0 ? -maxForceAngle : 0;
    for (auto& part : WheelsRear) {
        forceWheel = SmoothDamp(forceWheel, forceTarget, wheelReturnSpeed, dt);
        if (part) part->transform().setLocalRotation(engine::Quat::Euler(forceWheel, 0, 0));
    }
    float steerTarget = xx < 0 ? maxSteerAngle : xx > 0 ? -maxSteerAngle : 0;
    for (auto& part : WheelsFront) {
        steerWheel = SmoothDamp(steerWheel, steerTarget, wheelReturnSpeedSteer, dt);
        if (part) part->transform().setLocalRotation(engine::Quat::Euler(0, 0, steerWheel));
    }
}

void HoverController::toground() {
    // With the default values the car is held back near the ground (1.5) and glides on almost
    // freely in the air (0.1).
    if (cano && hoverBody) hoverBody->drag = grounded ? drag1 : drag2;
}

void HoverController::checkGrounded() {
    allcount = 0;
    for (size_t i = 0; i < RaycastHelpers.size() && i < groundcount.size(); ++i) {
        const auto& probe = RaycastHelpers[i];
        // The ray runs down the probe's own axis, so a car on its side or roof can count as
        // airborne while touching the ground. One hit out of the four is enough for grounded.
        groundcount[i] = probe && engine::Physics::Raycast(probe->transform().position(),
                                                           -probe->transform().up(),
                                                           GroundedThreshold, GroundLayer)
                             ? 1
                             : 0;
    }
    for (int i = 0; i < 4; ++i) allcount += groundcount[i];
    grounded = allcount > 0;
}

// In the air the nose is turned gradually into the direction of flight and levelled against world
// up, while the spin fades at the same rate, about 2 % per 0.02 s step.
void HoverController::PreserveDirectionInAir(float dt) {
    if (grounded || !canrighting || !hoverBody) return;
    Vec3 v = hoverBody->velocity();
    // Below this speed the direction of flight is too unsteady to follow, and near zero there
    // would be none to look along.
    if (v.length() > smallspeed) {
        engine::Quat along = engine::Quat::LookRotation(v.normalized(), Vec3::up());
        hoverBody->MoveRotation(engine::Quat::Slerp(hoverBody->rotation(), along, dt));
        hoverBody->setAngularVelocity(
            engine::Lerp(hoverBody->angularVelocity(), Vec3{}, engine::Clamp01(dt)));
    }
}

void HoverController::heightUp() {
    // A height of 0 or less would divide by zero in the lift below.
    if (!hoverBody || HeightFromGround <= 0) return;
    for (const auto& probe : RaycastHelpers) {
        if (!probe) continue;
        engine::RaycastHit hit;
        Vec3 from = probe->transform().position();
        Vec3 up = probe->transform().up();
        if (!engine::Physics::Raycast(from, -up, hit, HeightFromGround, GroundLayer)) continue;
        float d = engine::Distance(from, hit.point);
        if (d >= HeightFromGround) continue;
        // At 1.5 m with a hover height of 2 m the spring gives 12500 * 0.25 = 3125 N, and rising
        // at 1 m/s takes 1500 N off that. With the height raised to 6 m for a jump, the same gap
        // gives 9375 N.
        float lift = GoUpForce * (1 - d / HeightFromGround);
        lift -= liftDamping * engine::Dot(hoverBody->GetPointVelocity(from), up);
        if (lift > 0) hoverBody->AddForceAtPosition(up * lift, from);
    }
}

void HoverController::InputMovement(float forward, float side) {
    if (!hoverBody) return;
    // BlockAirControl stops only the push; the steering torque below acts in the air too.
    if (grounded || !BlockAirControl) {
        float push = forward * ForwardForce * (boostInput ? nitroMultiplier : 1.0f);
        hoverBody->AddForce(transform().forward() * push);
    }
    float s = forward >= 0 ? 1.0f : -1.0f;  // steering turns the other way in reverse
    hoverBody->AddTorque(transform().up() * (RotationTorque * side * s));
}

void HoverController::jump() {
    if (jumping) return;
    // Set before the routine starts, so further presses are ignored until waitJump clears it, 0.3
    // + 1.0 = 1.3 s later with the default times.
    jumping = true;
    StartRoutine(jumpo());
}

engine::Routine HoverController::jumpo() {
    HeightFromGround = jumpHeight;
    co_await engine::WaitSeconds{jumpwait};
    // Returns to normHeight, not to the height found before the jump, so a lasting change of hover
    // height belongs in normHeight.
    HeightFromGround = normHeight;
    StartRoutine(waitJump());
}

engine::Routine HoverController::waitJump() {
    co_await engine::WaitSeconds{waitAfterJump};
    jumping = false;
}
