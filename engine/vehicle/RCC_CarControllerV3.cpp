#include "engine/vehicle/RCC_CarControllerV3.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

std::function<void(RCC_CarControllerV3&, const Collision&)> RCC_CarControllerV3::collisionHandler;

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kGravity = 9.81f;
// Held this long at a standstill on the brake, the gearbox selects reverse.
constexpr float kReverseAfter = 0.25f;
constexpr float kStandstill = 1.5f;  // km/h
// Below this speed with no pedal pressed the brakes hold the car, so it stops and sleeps.
constexpr float kBrakeHoldBelow = 3.0f;  // km/h
// With no pedal pressed the brakes come on gently below this speed, fully at the hold speed.
constexpr float kRollOutFrom = 10.0f;  // km/h
constexpr float kRollOutBraking = 0.06f;
// The handling's steering and yaw helpers work above this speed.
constexpr float kAssistFrom = 5.0f;  // km/h
// ABS and traction control keep a wheel at this share of the grip it has.
constexpr float kAssistMargin = 0.95f;
// A wheel this many peak slips past its peak spins (or locks): the assist
// gives it less torque than its tyre makes until it grips again.
constexpr float kSpinningSlips = 2.0f;
constexpr float kRegrip = 0.6f;
// ESP: brake torque per rad/s of yaw rate the car has too much or too little.
constexpr float kEspGain = 4000;
constexpr float kEspDeadband = 0.08f;  // rad/s
constexpr float kEspFrom = 20;         // km/h
// Torque a limited-slip differential moves with no drive at all.
constexpr float kLimitedSlipPreload = 30;  // N m
// Speed at which the steering's wanted yaw rate halves (the car's understeer).
constexpr float kCharacteristicSpeed = 25;  // m/s

// The world's enabled controllers, as handles, so one that went without a
// last OnDisable (its objects torn down) is simply skipped.
struct LiveControllerList {
    std::vector<Ref<RCC_CarControllerV3>> live;
};

std::vector<Ref<RCC_CarControllerV3>>& LiveControllers(World& world) {
    return world.state<LiveControllerList>().live;
}

}  // namespace

std::vector<RCC_CarControllerV3*> RCC_CarControllerV3::ActiveControllers() {
    auto& live = LiveControllers(World::current());
    std::erase_if(live, [](auto& r) { return !r; });
    std::vector<RCC_CarControllerV3*> out;
    for (auto& r : live) out.push_back(r.get());
    return out;
}

void RCC_CarControllerV3::Awake() {
    rigid_ = GetComponent<Rigidbody>();
    FindWheels();
    if (rigid_) rigid_->maxAngularVelocity = 8;
    refreshSetup();
    drivetrain_.Reset(setup_);
    engineRPM = drivetrain_.rpm();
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
    auto pair = [](RCC_WheelCollider* a, RCC_WheelCollider* b) {
        if (!a || !b || !a->wheelCollider || !b->wheelCollider) return;
        a->wheelCollider->antiRollPartner = b->wheelCollider;
        b->wheelCollider->antiRollPartner = a->wheelCollider;
    };
    pair(FrontLeftWheelCollider.get(), FrontRightWheelCollider.get());
    pair(RearLeftWheelCollider.get(), RearRightWheelCollider.get());
    if (FrontLeftWheelCollider && RearLeftWheelCollider)
        wheelbase_ = std::fabs(
            transform().InverseTransformPoint(FrontLeftWheelCollider->transform().position()).z -
            transform().InverseTransformPoint(RearLeftWheelCollider->transform().position()).z);
}

RCC_CarControllerV3::StepWheel RCC_CarControllerV3::resolve(const Ref<RCC_WheelCollider>& r) const {
    StepWheel w;
    w.rcc = r.get();
    w.wheel = w.rcc ? w.rcc->wheelCollider.get() : nullptr;
    w.works = w.wheel && w.wheel->isActiveAndEnabled();
    return w;
}

void RCC_CarControllerV3::resolveWheels() {
    wheels_.clear();  // keeps its storage
    for (auto& r : allWheelColliders)
        if (StepWheel w = resolve(r); w.wheel) wheels_.push_back(w);
    fl_ = resolve(FrontLeftWheelCollider);
    fr_ = resolve(FrontRightWheelCollider);
    rl_ = resolve(RearLeftWheelCollider);
    rr_ = resolve(RearRightWheelCollider);
}

void RCC_CarControllerV3::OnEnable() {
    LiveControllers(world()).emplace_back(this);
    if (rigid_ && COM)
        rigid_->setCenterOfMass(transform().InverseTransformPoint(COM->transform().position()));
}

void RCC_CarControllerV3::OnDisable() {
    std::erase_if(LiveControllers(world()), [&](auto& r) { return !r || r.get() == this; });
    // A car nobody drives holds still on its handbrake.
    for (auto& r : allWheelColliders)
        if (r && r->wheelCollider) {
            r->wheelCollider->motorTorque = 0;
            r->wheelCollider->drivetrainInertia = 0;
            r->wheelCollider->steerAngle = 0;
            r->wheelCollider->brakeTorque = r->canHandbrake ? handbrakeTorque : 0;
        }
}

Rigidbody* RCC_CarControllerV3::rigid() const {
    return rigid_.get();
}

float RCC_CarControllerV3::currentRatio() const {
    return Drivetrain::TotalRatio(setup_, drivetrain_.gear(), drivetrain_.reverse());
}

void RCC_CarControllerV3::refreshSetup() {
    setup_.peakTorque = engineTorque;
    setup_.idleRpm = minEngineRPM;
    setup_.peakTorqueRpm = peakTorqueRPM;
    setup_.redlineRpm = maxEngineRPM;
    setup_.gearRatios = gearRatios;  // reuses its storage: no allocation per step
    setup_.reverseRatio = reverseGearRatio;
    setup_.finalDrive = finalRatio;
    setup_.shiftTime = gearShiftingDelay;
    setup_.engineInertia = engineInertia;
    setup_.torqueFactor = useNOS && boostInput > 0.5f && NoS > 0 ? NoSTorqueFactor : 1.0f;
}

void RCC_CarControllerV3::FixedUpdate() {
    Rigidbody* body = rigid_.get();
    if (!body) return;
    float dt = Time::fixedDeltaTime();
    if (dt <= 0) return;
    if (!canControl) {
        gasInput = brakeInput = boostInput = 0;
        handbrakeInput = 1;
    }
    gasInput = Clamp01(gasInput);
    brakeInput = Clamp01(brakeInput);
    handbrakeInput = Clamp01(handbrakeInput);
    steerInput = Clamp(steerInput, -1, 1);
    resolveWheels();
    RCC_Settings::Handling h = RCC_Settings::Instance().handling();
    ABS = h.ABS;
    TCS = h.TCS;
    ESP = h.ESP;
    readState(*body, dt);
    applyHandling(h);
    chooseDirection(dt);
    Pedals p = pedals();
    refreshSetup();
    nitro(dt);
    steer(h);
    drive(h, p, dt);
    brake(h, p);
    stabilise(h);
    aerodynamics(*body);
    assists(*body, h, dt);
}

void RCC_CarControllerV3::readState(Rigidbody& body, float dt) {
    Vec3 v = body.velocity();
    Vec3 fwd = transform().forward(), up = transform().up();
    float along = Dot(v, fwd);
    speed = along * kMsToKmh;
    forwardAcceleration_ = (along - lastForwardSpeed_) / dt;
    lastForwardSpeed_ = along;
    yawRate_ = Dot(body.angularVelocity(), up);
    int grounded = 0, drifting = 0;
    for (const StepWheel& w : wheels_)
        if (w.works && w.wheel->isGrounded()) {
            ++grounded;
            if (w.rcc->drift) ++drifting;
        }
    isGrounded = grounded > 0;
    groundedAll = grounded == 0;
    driftingNow = drifting > 0;
    Vec3 flat{v.x, 0, v.z};
    driftAngle = flat.length() > 2 ? std::atan2(Dot(Cross(fwd, flat.normalized()), up),
                                                Dot(fwd, flat.normalized()))
                                   : 0.0f;
}

void RCC_CarControllerV3::applyHandling(const RCC_Settings::Handling& h) {
    bool handbrake = handbrakeInput > 0.1f;
    for (const StepWheel& s : wheels_) {
        RCC_WheelCollider* r = s.rcc;
        WheelCollider& w = *s.wheel;
        bool front = r->canSteer;
        float grip = r->baseSidewaysStiffness *
                     (front ? frontGrip * h.frontSidewaysGrip : rearGrip * h.rearSidewaysGrip);
        if (handbrake && r->canHandbrake) grip *= Lerp(1.0f, h.handbrakeRearGrip, handbrakeInput);
        w.sidewaysFriction.stiffness = grip;
        w.forwardFriction.stiffness = r->baseForwardStiffness;
        w.antiRollStiffness = front ? antiRollFrontHorizontal : antiRollRearHorizontal;
    }
}

void RCC_CarControllerV3::chooseDirection(float dt) {
    bool still = std::fabs(speed) < kStandstill;
    if (direction > 0) {
        bool holding = still && brakeInput > 0.1f && gasInput < 0.1f;
        stoppedWithBrake_ = holding ? stoppedWithBrake_ + dt : 0.0f;
        if (stoppedWithBrake_ >= kReverseAfter) direction = -1;
    } else if (gasInput > 0.1f && brakeInput < 0.1f && speed > -kStandstill) {
        direction = 1;
        stoppedWithBrake_ = 0;
    }
}

RCC_CarControllerV3::Pedals RCC_CarControllerV3::pedals() const {
    if (direction > 0) return {gasInput, brakeInput};
    // In reverse the brake pedal drives and the gas pedal brakes.
    float governor = Clamp01((maxReverseSpeed + speed) / 5.0f);
    return {brakeInput * governor, gasInput};
}

void RCC_CarControllerV3::drive(const RCC_Settings::Handling& h, Pedals p, float dt) {
    float spin = 0;
    int driven = 0;
    bool grounded = false;
    for (const StepWheel& w : wheels_)
        if (w.works && w.rcc->canPower) {
            spin += w.wheel->angularVelocity();
            grounded = grounded || w.rcc->isGrounded;
            ++driven;
        }
    Drivetrain::Output out =
        drivetrain_.Step(setup_, p.throttle, direction < 0, driven ? spin / driven : 0.0f, grounded,
                         engineRunning, dt);
    engineRPM = drivetrain_.rpm();
    currentGear = drivetrain_.gear();
    changingGear = drivetrain_.changingGear();

    auto drives = [](const StepWheel& w) { return w.rcc && w.rcc->canPower; };
    bool front = drives(fl_) || drives(fr_);
    bool rear = drives(rl_) || drives(rr_);
    float frontShare = front && rear ? Clamp01(frontTorqueShare) : front ? 1.0f : 0.0f;
    for (const StepWheel& w : wheels_) w.wheel->motorTorque = 0;
    splitToAxle(fl_, fr_, out.torque * frontShare, out.inertia * frontShare, dt);
    splitToAxle(rl_, rr_, out.torque * (1 - frontShare), out.inertia * (1 - frontShare), dt);

    bool handbrake = handbrakeInput > 0.1f;
    for (const StepWheel& s : wheels_) {
        RCC_WheelCollider* r = s.rcc;
        WheelCollider& w = *s.wheel;
        if (handbrake && r->canHandbrake) {
            w.motorTorque = 0;  // the clutch is out while the handbrake holds these wheels
            w.drivetrainInertia = 0;
        }
        if (h.TCS && r->isGrounded && w.motorTorque != 0) {
            // Traction control: no more torque than the tyre turns into push,
            // plus what spins the wheel up with the car; a wheel that spins
            // anyway gets less than its tyre gives until it grips again.
            float most = w.radius * w.peakForwardForce() * kAssistMargin +
                         w.spinInertia() * std::fabs(forwardAcceleration_) / w.radius;
            float spinning = r->wheelHit.forwardSlip * (w.motorTorque > 0 ? 1.0f : -1.0f);
            if (spinning > kSpinningSlips * w.forwardFriction.extremumSlip)
                most = std::min(most, w.radius * std::fabs(r->wheelHit.forwardForce) * kRegrip);
            w.motorTorque = Clamp(w.motorTorque, -most, most);
        }
    }
}

void RCC_CarControllerV3::splitToAxle(const StepWheel& left, const StepWheel& right, float torque,
                                      float inertia, float dt) {
    bool l = left.works && left.rcc->canPower, r = right.works && right.rcc->canPower;
    for (const StepWheel* w : {&left, &right})
        if (w->wheel) w->wheel->drivetrainInertia = 0;
    if (!l && !r) return;
    if (l != r) {
        const StepWheel& only = l ? left : right;
        only.wheel->motorTorque = torque * only.rcc->powerMultiplier;
        only.wheel->drivetrainInertia = inertia;
        return;
    }
    WheelCollider& a = *left.wheel;
    WheelCollider& b = *right.wheel;
    // An open differential splits the torque evenly; a limited-slip one moves
    // some from the faster wheel to the slower, up to its locking torque.
    float transfer = 0;
    if (differential == DifferentialType::Limited) {
        float capacity = limitedSlipLock * std::fabs(torque) + kLimitedSlipPreload;
        float each = 0.5f * (a.spinInertia() + b.spinInertia());
        float evenOut = (a.angularVelocity() - b.angularVelocity()) * each / (4 * dt);
        transfer = Clamp(evenOut, -capacity, capacity);
    }
    a.motorTorque = (torque * 0.5f - transfer) * left.rcc->powerMultiplier;
    b.motorTorque = (torque * 0.5f + transfer) * right.rcc->powerMultiplier;
    a.drivetrainInertia = b.drivetrainInertia = inertia * 0.5f;
}

void RCC_CarControllerV3::brake(const RCC_Settings::Handling& h, Pedals p) {
    // No pedal at walking pace: the brakes bring the car to rest and hold it there.
    float rollOut = 0;
    if (p.throttle < 0.01f && p.braking < 0.01f && std::fabs(speed) < kRollOutFrom) {
        float t = Clamp01((kRollOutFrom - std::fabs(speed)) / (kRollOutFrom - kBrakeHoldBelow));
        rollOut = Lerp(kRollOutBraking, 1.0f, t * t);
    }
    bool handbrake = handbrakeInput > 0.1f;
    for (const StepWheel& s : wheels_) {
        RCC_WheelCollider* r = s.rcc;
        WheelCollider& w = *s.wheel;
        float full = r->canBrake ? brakeTorque * r->brakingMultiplier : 0.0f;
        float pedal = full * p.braking;
        // ABS: the pedal never asks more than the tyre holds, so the wheel keeps turning.
        if (h.ABS && r->isGrounded && std::fabs(speed) > 5) {
            float most = w.radius * w.peakForwardForce() * kAssistMargin;
            float locking = -r->wheelHit.forwardSlip * (speed > 0 ? 1.0f : -1.0f);
            if (locking > kSpinningSlips * w.forwardFriction.extremumSlip)
                most = std::min(most, w.radius * std::fabs(r->wheelHit.forwardForce) * kRegrip);
            pedal = std::min(pedal, most);
        }
        pedal = std::max(pedal, full * rollOut);
        float hand = handbrake && r->canHandbrake
                         ? handbrakeTorque * handbrakeInput * r->handbrakeMultiplier
                         : 0.0f;
        w.brakeTorque = std::max(pedal, hand);
    }
}

float RCC_CarControllerV3::wantedYawRate() const {
    if (!fl_.works || wheelbase_ < 0.5f) return 0;
    float v = speed / kMsToKmh;
    float steerRad = fl_.wheel->steerAngle * kDeg2Rad;
    float ratio = v / kCharacteristicSpeed;
    float wanted = v * std::tan(steerRad) / wheelbase_ / (1 + ratio * ratio);
    float grip = 0.9f * kGravity / std::max(std::fabs(v), 1.0f);
    return Clamp(wanted, -grip, grip);
}

void RCC_CarControllerV3::stabilise(const RCC_Settings::Handling& h) {
    if (!h.ESP || handbrakeInput > 0.1f || std::fabs(speed) < kEspFrom) return;
    for (const StepWheel& w : wheels_)
        if (!w.rcc->isGrounded) return;
    float wanted = wantedYawRate();
    float error = std::fabs(yawRate_ - wanted) - kEspDeadband;
    if (error <= 0) return;
    bool right = (std::fabs(wanted) > 0.02f ? wanted : yawRate_) > 0;
    bool oversteer = std::fabs(yawRate_) > std::fabs(wanted) || yawRate_ * wanted < 0;
    // Turning too much: brake the outside front; too little: the inside rear.
    const StepWheel& w = oversteer ? (right ? fl_ : fr_) : (right ? rr_ : rl_);
    if (!w.works) return;
    WheelCollider& wc = *w.wheel;
    wc.brakeTorque = std::min(brakeTorque, wc.brakeTorque + kEspGain * error);
}

void RCC_CarControllerV3::steer(const RCC_Settings::Handling& h) {
    float t = Clamp01(std::fabs(speed) / std::max(1.0f, highspeedsteerAngleAtspeed));
    float angle = Lerp(steerAngle, highspeedsteerAngle, t) * h.steerAngleFactor;
    float input = steerInput;
    if (h.counterSteering > 0 && std::fabs(speed) > 10)
        input = Clamp(input + driftAngle * h.counterSteering, -1, 1);
    for (const StepWheel& w : wheels_)
        w.wheel->steerAngle = w.rcc->canSteer ? angle * input * w.rcc->steeringMultiplier : 0;
}

void RCC_CarControllerV3::aerodynamics(Rigidbody& body) {
    if (body.IsSleeping()) return;  // a push would wake it
    Vec3 v = body.velocity();
    float v2 = v.sqrLength();
    if (v2 < 0.01f) return;
    body.AddForce(v * (-aeroDrag * std::sqrt(v2)));
    body.AddForce(transform().up() * (-downForce * v2));
}

void RCC_CarControllerV3::assists(Rigidbody& body, const RCC_Settings::Handling& h, float dt) {
    // Slow cars need no help, and a push would keep them from falling asleep.
    if (!isGrounded || body.IsSleeping() || handbrakeInput > 0.1f || std::fabs(speed) < kAssistFrom)
        return;
    for (const StepWheel& w : wheels_)
        if (!w.rcc->isGrounded) return;
    Vec3 up = transform().up();
    if (h.steerHelper > 0) {
        // Turns the velocity toward the nose without changing its size; as a
        // force, so the share per second holds at any step.
        Vec3 v = body.velocity();
        Vec3 flat = v - up * Dot(v, up);
        Vec3 nose = transform().forward();
        nose = (nose - up * Dot(nose, up)).normalized();
        float sign = Dot(flat, nose) >= 0 ? 1.0f : -1.0f;
        Vec3 wanted = nose * (sign * flat.length());
        float share = 1.0f - std::exp(-h.steerHelper * dt);
        body.AddForce((wanted - flat) * (share / dt), ForceMode::Acceleration);
    }
    if (h.angularDragWhileGrounded > 0) {
        // Damps only the yaw the steering does not ask for.
        float excess = yawRate_ - wantedYawRate();
        float share = 1.0f - std::exp(-h.angularDragWhileGrounded * dt);
        body.AddTorque(up * (-excess * share / dt), ForceMode::Acceleration);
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
