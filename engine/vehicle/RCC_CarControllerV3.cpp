#include "engine/vehicle/RCC_CarControllerV3.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

std::function<void(RCC_CarControllerV3&, const Collision&)> RCC_CarControllerV3::collisionHandler;

namespace {
constexpr float kMsToKmh = 3.6f;

// Handles, so a controller that died with its world without a last
// OnDisable (the world torn down) is simply skipped.
std::vector<Ref<RCC_CarControllerV3>>& LiveControllers() {
    static std::vector<Ref<RCC_CarControllerV3>> live;
    return live;
}
}  // namespace

std::vector<RCC_CarControllerV3*> RCC_CarControllerV3::ActiveControllers() {
    auto& live = LiveControllers();
    std::erase_if(live, [](auto& r) { return !r; });
    std::vector<RCC_CarControllerV3*> out;
    for (auto& r : live) out.push_back(r.get());
    return out;
}

void RCC_CarControllerV3::Awake() {
    rigid_ = GetComponent<Rigidbody>();
    FindWheels();
    if (rigid_) rigid_->maxAngularVelocity = 8;
}

void RCC_CarControllerV3::FindWheels() {
    Transform* holder = transform().Find("Wheel Colliders");
    auto wheelAt = [&](int i) -> RCC_WheelCollider* {
        if (!holder || i >= holder->childCount()) return nullptr;
        return holder->GetChild(i)->gameObject().GetComponent<RCC_WheelCollider>();
    };
    if (!FrontLeftWheelCollider) FrontLeftWheelCollider = wheelAt(0);
    if (!FrontRightWheelCollider) FrontRightWheelCollider = wheelAt(1);
    if (!RearLeftWheelCollider) RearLeftWheelCollider = wheelAt(2);
    if (!RearRightWheelCollider) RearRightWheelCollider = wheelAt(3);
    allWheelColliders.clear();
    for (auto* w : gameObject().GetComponentsInChildren<RCC_WheelCollider>(true))
        allWheelColliders.emplace_back(w);
    bool front = wheelTypeChoise != WheelType::RWD, rear = wheelTypeChoise != WheelType::FWD;
    for (auto* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get()})
        if (w) {
            w->canSteer = true;
            w->canPower = front;
            w->canHandbrake = false;
        }
    for (auto* w : {RearLeftWheelCollider.get(), RearRightWheelCollider.get()})
        if (w) {
            w->canPower = rear;
            w->canHandbrake = true;
        }
}

void RCC_CarControllerV3::OnEnable() {
    LiveControllers().emplace_back(this);
    if (rigid_ && COM)
        rigid_->setCenterOfMass(transform().InverseTransformPoint(COM->transform().position()));
}

void RCC_CarControllerV3::OnDisable() {
    std::erase_if(LiveControllers(), [&](auto& r) { return !r || r.get() == this; });
    // A car nobody drives holds still on its handbrake.
    for (auto& r : allWheelColliders)
        if (r && r->wheelCollider) {
            r->wheelCollider->motorTorque = 0;
            r->wheelCollider->steerAngle = 0;
            r->wheelCollider->brakeTorque = r->canHandbrake ? handbrakeTorque : 0;
        }
}

Rigidbody* RCC_CarControllerV3::rigid() const {
    return rigid_.get();
}

void RCC_CarControllerV3::FixedUpdate() {
    Rigidbody* body = rigid_.get();
    if (!body) return;
    float dt = Time::fixedDeltaTime();
    if (!canControl) {
        gasInput = brakeInput = boostInput = 0;
        handbrakeInput = 1;
    }
    gasInput = Clamp01(gasInput);
    brakeInput = Clamp01(brakeInput);
    handbrakeInput = Clamp01(handbrakeInput);
    steerInput = Clamp(steerInput, -1, 1);
    RCC_Settings::Handling h = RCC_Settings::Instance().handling();
    ABS = h.ABS;
    TCS = h.TCS;
    ESP = h.ESP;
    readState(*body);
    applyHandling(h);
    gearbox(dt);
    nitro(dt);
    steer(h);
    drive(*body, h, dt);
    antiRoll(*body, FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
             antiRollFrontHorizontal);
    antiRoll(*body, RearLeftWheelCollider.get(), RearRightWheelCollider.get(),
             antiRollRearHorizontal);
    assists(*body, h, dt);
}

void RCC_CarControllerV3::readState(Rigidbody& body) {
    Vec3 v = body.velocity();
    speed = Dot(v, transform().forward()) * kMsToKmh;
    int grounded = 0, drifting = 0;
    for (auto& w : allWheelColliders)
        if (w && w->wheelCollider && w->wheelCollider->isActiveAndEnabled() &&
            w->wheelCollider->isGrounded()) {
            ++grounded;
            if (w->drift) ++drifting;
        }
    isGrounded = grounded > 0;
    groundedAll = grounded == 0;
    driftingNow = drifting > 0;
    Vec3 flat{v.x, 0, v.z};
    Vec3 fwd = transform().forward();
    driftAngle = flat.length() > 2
                     ? std::atan2(Dot(Cross(fwd, flat.normalized()), transform().up()),
                                  Dot(fwd, flat.normalized()))
                     : 0.0f;
}

void RCC_CarControllerV3::applyHandling(const RCC_Settings::Handling& h) {
    bool handbrake = handbrakeInput > 0.1f;
    for (auto& r : allWheelColliders) {
        if (!r || !r->wheelCollider) continue;
        WheelCollider& w = *r->wheelCollider;
        bool front = r->canSteer;
        float grip = r->baseSidewaysStiffness *
                     (front ? frontGrip * h.frontSidewaysGrip : rearGrip * h.rearSidewaysGrip);
        if (handbrake && r->canHandbrake) grip *= Lerp(1.0f, h.handbrakeRearGrip, handbrakeInput);
        w.sidewaysFriction.stiffness = grip;
        w.forwardFriction.stiffness = r->baseForwardStiffness;
    }
}

void RCC_CarControllerV3::gearbox(float dt) {
    float top = std::max(10.0f, maxspeed);
    float band = top / std::max(1, totalGears);
    float s = std::fabs(speed);
    int wanted = std::clamp(static_cast<int>(s / band), 0, totalGears - 1);
    // Shift up at the band's end, down only well inside the lower band.
    if (wanted > currentGear)
        currentGear = wanted;
    else if (currentGear > 0 && s < band * (currentGear - 0.15f))
        currentGear = currentGear - 1;
    changingGear = false;
    float inGear = Clamp01(s / (band * (currentGear + 1)));
    float target = Lerp(minEngineRPM, maxEngineRPM, inGear);
    bool slipping = false;
    for (auto& w : allWheelColliders)
        if (w && w->canPower && std::fabs(w->wheelHit.forwardSlip) > 0.5f) slipping = true;
    if (groundedAll || slipping || s < 5)
        target = std::max(target, Lerp(minEngineRPM, maxEngineRPM * 0.8f, gasInput));
    if (!engineRunning) target = 0;
    engineRPM = MoveTowards(engineRPM, target, 12000 * dt);
}

float RCC_CarControllerV3::driveShare(const RCC_WheelCollider& w) const {
    if (!w.canPower) return 0;
    int n = poweredWheels();
    return n > 0 ? w.powerMultiplier / static_cast<float>(n) : 0.0f;
}

int RCC_CarControllerV3::poweredWheels() const {
    int n = 0;
    for (auto& w : allWheelColliders)
        if (w && w->canPower) ++n;
    return n;
}

void RCC_CarControllerV3::drive(Rigidbody& body, const RCC_Settings::Handling& h, float dt) {
    bool boosting = useNOS && boostInput > 0.5f && NoS > 0;
    float top = maxspeed * (boosting ? NoSMaxSpeedFactor : 1.0f);
    float gearShare = Lerp(1.0f, lastGearTorqueShare,
                           totalGears > 1 ? currentGear / float(totalGears - 1) : 0.0f);
    float torque = engineRunning ? engineTorque * gearShare : 0.0f;
    if (boosting) torque *= NoSTorqueFactor;
    // The torque fades out over the last few km/h, so the car settles at its top speed.
    torque *= Clamp01((top - speed) / (0.04f * top));

    bool reversing = brakeInput > 0.1f && gasInput < 0.1f && speed < 3;
    direction = reversing ? -1 : 1;
    float throttle = reversing ? -brakeInput * Clamp01((maxReverseSpeed + speed) / 5) : gasInput;
    float braking = reversing ? 0.0f : brakeInput;
    if (gasInput > 0.1f && speed < -3) braking = std::max(braking, gasInput), throttle = 0;

    for (auto& r : allWheelColliders) {
        if (!r || !r->wheelCollider) continue;
        WheelCollider& w = *r->wheelCollider;
        float motor = torque * throttle * driveShare(*r);
        if (h.TCS && r->isGrounded && r->wheelHit.forwardSlip > w.forwardFriction.extremumSlip)
            motor *= 0.6f;  // traction control eases off a spinning wheel
        float brake = r->canBrake ? brakeTorque * braking * r->brakingMultiplier : 0.0f;
        if (h.ABS && brake > 0 && r->wheelHit.forwardSlip <= -1.0f) brake *= 0.5f;
        if (r->canHandbrake && handbrakeInput > 0.1f) {
            brake = std::max(brake, handbrakeTorque * handbrakeInput * r->handbrakeMultiplier);
            motor = 0;
        }
        w.motorTorque = motor;
        w.brakeTorque = brake;
    }
    Vec3 v = body.velocity();
    float v2 = v.sqrLength();
    if (v2 > 0) body.AddForce(-v.normalized() * aeroDrag * v2);
    if (isGrounded) body.AddForce(-transform().up() * downForce * v2);
    (void)dt;
}

void RCC_CarControllerV3::steer(const RCC_Settings::Handling& h) {
    float t = Clamp01(std::fabs(speed) / std::max(1.0f, highspeedsteerAngleAtspeed));
    float angle = Lerp(steerAngle, highspeedsteerAngle, t) * h.steerAngleFactor;
    float input = steerInput;
    if (h.counterSteering > 0 && std::fabs(speed) > 10)
        input = Clamp(input + driftAngle * h.counterSteering, -1, 1);
    for (auto& r : allWheelColliders)
        if (r && r->wheelCollider)
            r->wheelCollider->steerAngle = r->canSteer ? angle * input * r->steeringMultiplier : 0;
}

void RCC_CarControllerV3::antiRoll(Rigidbody& body, RCC_WheelCollider* left,
                                   RCC_WheelCollider* right, float stiffness) {
    if (!left || !right || !left->wheelCollider || !right->wheelCollider) return;
    WheelCollider& l = *left->wheelCollider;
    WheelCollider& r = *right->wheelCollider;
    float travelL = l.isGrounded() ? l.compression() : 0.0f;
    float travelR = r.isGrounded() ? r.compression() : 0.0f;
    float force = (travelL - travelR) * stiffness;
    Vec3 up = transform().up();
    if (l.isGrounded()) body.AddForceAtPosition(up * force, l.transform().position());
    if (r.isGrounded()) body.AddForceAtPosition(up * -force, r.transform().position());
}

void RCC_CarControllerV3::assists(Rigidbody& body, const RCC_Settings::Handling& h, float dt) {
    if (!isGrounded) return;
    Vec3 v = body.velocity();
    Vec3 side = transform().right();
    float lateral = Dot(v, side);
    float allGrounded = 1;
    for (auto& w : allWheelColliders)
        if (w && !w->isGrounded) allGrounded = 0;
    if (h.steerHelper > 0 && allGrounded > 0 && std::fabs(speed) > 5) {
        // Turn part of the sideways slide into speed along the nose.
        float removed = lateral * Clamp01(h.steerHelper * dt);
        Vec3 fwd = transform().forward();
        float sign = Dot(v, fwd) >= 0 ? 1.0f : -1.0f;
        body.setVelocity(v - side * removed + fwd * (sign * std::fabs(removed) * 0.5f));
    }
    if (h.angularDragWhileGrounded > 0 && allGrounded > 0 && handbrakeInput < 0.1f) {
        Vec3 w = body.angularVelocity();
        Vec3 up = transform().up();
        float yaw = Dot(w, up);
        body.setAngularVelocity(w - up * (yaw * Clamp01(h.angularDragWhileGrounded * dt)));
    }
}

void RCC_CarControllerV3::nitro(float dt) {
    if (!useNOS) return;
    if (boostInput > 0.5f && NoS > 0) {
        NoS = std::max(0.0f, NoS - NoSConsumption * dt);
        nosRegenerateTimer_ = 0;
        return;
    }
    nosRegenerateTimer_ += dt;
    if (nosRegenerateTimer_ >= NoSRegenerateTime)
        NoS = std::min(100.0f, NoS + NoSRegenerateRate * dt);
}

void RCC_CarControllerV3::OnCollisionEnter(const Collision& collision) {
    if (useDamage) damage += collision.relativeVelocity.length();
    if (collisionHandler) collisionHandler(*this, collision);
}

void RCC_CarControllerV3::repairCar() {
    damage = 0;
    engineRunning = true;
    for (auto& w : allWheelColliders)
        if (w && w->wheelCollider) w->wheelCollider->setEnabled(true);
}

}  // namespace engine
