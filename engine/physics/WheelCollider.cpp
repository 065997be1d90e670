#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Most of the body's weight one wheel's friction may work with: a landing's
// spike on the bump stop would otherwise turn any slip into a violent kick.
constexpr float kMostLoadShare = 0.6f;
// Slips are measured against at least this ground speed, so a car at rest
// does not divide by nothing.
constexpr float kSlipSpeedFloor = 1.0f;
// The slip angle keeps settling at this speed even when the car stands still.
constexpr float kRelaxationSpeed = 1.0f;
constexpr float kBearingFriction = 1.0f;  // N m
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * kPi);

float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

// The longitudinal force F that agrees with the slip it leaves at the end of
// the step: F = tyre(kappa0 - s F), where s says how much slip one newton takes
// away (through the wheel's spin and the body's speed). Solving it rather than
// using the slip at the start keeps a stiff tyre steady at any step size.
float SolveLongitudinal(const Tyre& tyre, float slipAngle, float kappa0, float s, float guess) {
    float limit = tyre.peakLongitudinal();
    if (limit <= 0) return 0;
    float lo = -limit, hi = limit;  // the tyre's force always lies between
    float tolerance = 0.5f + 1e-4f * limit;
    float force = std::clamp(guess, lo, hi);
    for (int i = 0; i < 12; ++i) {
        float slope = 0;
        float residual = tyre.LongitudinalForce({kappa0 - s * force, slipAngle}, &slope) - force;
        if (std::fabs(residual) < tolerance) break;
        (residual > 0 ? lo : hi) = force;
        float rate = -s * slope - 1.0f;
        float next = rate < 0 ? force - residual / rate : 0.5f * (lo + hi);
        force = next > lo && next < hi ? next : 0.5f * (lo + hi);
    }
    return force;
}

}  // namespace

void WheelCollider::OnEnable() {
    registeredWith_ = world().GetSystem<PhysicsWorld>();
    if (registeredWith_) registeredWith_->Register(*this);
}

void WheelCollider::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
    registeredWith_ = nullptr;
    grounded_ = active_ = false;
    hit_ = {};
    travel_ = 0;
}

void WheelCollider::OnDestroy() {
    OnDisable();
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (!body_) const_cast<WheelCollider*>(this)->body_ = GetComponentInParent<Rigidbody>();
    return body_.get();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::rpm() const {
    return omega_ * kRadPerSecToRpm;
}

float WheelCollider::spinInertia() const {
    return std::max(0.05f, 0.5f * mass * radius * radius) + std::max(0.0f, drivetrainInertia);
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    Vec3 up = t.rotation() * Vec3::up();
    float drop = grounded_ ? std::max(0.0f, hitDistance_ - radius) : suspensionDistance;
    position = t.TransformPoint(center) - up * std::min(drop, suspensionDistance);
    rotation = t.rotation() * Quat::AngleAxis(steerAngle, Vec3::up()) *
               Quat::AngleAxis(spinAngle_, Vec3::right());
}

WheelCollider::Frame WheelCollider::mountFrame() const {
    const Transform& t = transform();
    Quat r = t.rotation();
    Quat steered = r * Quat::AngleAxis(steerAngle, Vec3::up());
    return {t.TransformPoint(center), r * Vec3::up(), steered * Vec3::forward(),
            steered * Vec3::right()};
}

void WheelCollider::SuspensionRay(Vec3& from, Vec3& to) {
    frame_ = mountFrame();
    from = frame_.top;
    to = frame_.top - frame_.up * (suspensionDistance + radius);
}

void WheelCollider::UpdateContact(PhysicsWorld& physics, float dt, Rigidbody* body,
                                  const NearbyObjects* nearby) {
    active_ = false;
    stepBody_ = body;
    if (!body || !body->native() || dt <= 0) {
        grounded_ = false;
        return;
    }
    if (body->IsSleeping()) {
        if (motorTorque == 0) return;  // resting on its springs: keep the last contact
        body->WakeUp();
    }
    active_ = true;
    if (!nearby) frame_ = mountFrame();
    const Frame& f = frame_;
    float reach = suspensionDistance + radius;
    RaycastHit h;
    bool hit = nearby ? physics.RaycastAmong(*nearby, f.top, -f.up, &h, reach, layerMask, body)
                      : physics.Raycast(f.top, -f.up, &h, reach, layerMask,
                                        QueryTriggerInteraction::Ignore, body);
    ground_ = nullptr;
    if (!hit) {
        grounded_ = false;
        hit_ = {};
        compression_ = travel_ = springLoad_ = 0;
        relaxedSlipAngle_ = lastForwardForce_ = 0;
        return;
    }
    travel_ = reach - h.distance;
    compression_ = suspensionDistance > 0 ? Clamp01(travel_ / suspensionDistance) : 1.0f;
    hitDistance_ = h.distance;
    Vec3 groundVelocity;
    ground_ = h.rigidbody.get();
    if (ground_) groundVelocity = ground_->GetPointVelocity(h.point);
    float closing = -Dot(body->GetPointVelocity(f.top) - groundVelocity, f.up);
    springLoad_ = suspensionForce(travel_, closing);
    grounded_ = true;
    hit_.point = h.point;
    hit_.normal = h.normal;
    hit_.collider = h.collider;
}

float WheelCollider::suspensionForce(float travel, float speed) const {
    float force = suspensionSpring.spring * travel + suspensionSpring.damper * speed;
    // Past the end of its travel the wheel is on the bump stop: stiff, and
    // heavily damped so a hard landing is soaked up rather than bounced back.
    if (travel > suspensionDistance) {
        force += suspensionSpring.spring * 4 * (travel - suspensionDistance);
        if (speed > 0) force += suspensionSpring.damper * 3 * speed;
    }
    return force;
}

float WheelCollider::antiRollForce() const {
    WheelCollider* other = antiRollPartner.get();
    if (!other || antiRollStiffness <= 0 || !other->isActiveAndEnabled()) return 0;
    auto travelOf = [](const WheelCollider& w) {
        return std::clamp(w.travel(), 0.0f, w.suspensionDistance);
    };
    return antiRollStiffness * (travelOf(*this) - travelOf(*other));
}

void WheelCollider::ApplyForces(PhysicsWorld& physics, float dt) {
    if (!active_) return;
    Rigidbody& body = *stepBody_;
    const Frame& f = frame_;
    // The bar twists with the travel difference: it presses this side down
    // and lifts the other, whether this wheel touches the ground or hangs.
    float bar = body.isKinematic ? 0.0f : antiRollForce();
    if (!grounded_) {
        if (bar != 0) body.ApplyForceAtPositionQuietly(f.up * bar, f.top);
        spinInTheAir(dt);
        return;
    }
    float load = std::max(0.0f, springLoad_ + bar);
    hit_.force = load;
    if (body.isKinematic) return;
    body.ApplyForceAtPositionQuietly(f.up * load, hit_.point);
    float g = std::max(1.0f, std::fabs(physics.gravity().y));
    applyFriction(body, std::min(load, body.mass * g * kMostLoadShare), g, dt);
}

void WheelCollider::spinInTheAir(float dt) {
    float inertia = spinInertia();
    float spin = omega_ + motorTorque / inertia * dt;
    float stop = (std::max(0.0f, brakeTorque) + kBearingFriction) / inertia * dt;
    omega_ = std::fabs(spin) <= stop ? 0.0f : spin - Sign(spin) * stop;
    spinAngle_ = std::fmod(spinAngle_ + omega_ * kRad2Deg * dt, 360.0f);
}

void WheelCollider::applyFriction(Rigidbody& body, float load, float g, float dt) {
    Vec3 n = hit_.normal;
    const Frame& f = frame_;
    Vec3 fwd = (f.forward - n * Dot(f.forward, n)).normalized();
    Vec3 side = Cross(n, fwd);
    Vec3 v = body.GetPointVelocity(hit_.point);
    if (ground_) v -= ground_->GetPointVelocity(hit_.point);
    float vx = Dot(v, fwd), vy = Dot(v, side);
    // The share of the car this tyre stops or turns.
    float carried = std::max(load, 0.05f * body.mass * g) / g;
    float groundSpeed = std::max(std::fabs(vx), kSlipSpeedFloor);
    if (float share = SlipCurveShape::SlidingShare(forwardFriction); share != forwardShapeFor_) {
        forwardShape_ = SlipCurveShape(forwardFriction);
        forwardShapeFor_ = share;
    }
    if (float share = SlipCurveShape::SlidingShare(sidewaysFriction); share != sidewaysShapeFor_) {
        sidewaysShape_ = SlipCurveShape(sidewaysFriction);
        sidewaysShapeFor_ = share;
    }
    Tyre tyre(forwardFriction, sidewaysFriction, forwardShape_, sidewaysShape_, load, nominalLoad,
              loadSensitivity);

    float slipAngle = std::atan2(vy, groundSpeed);
    float felt = slipAngle;
    if (relaxationLength > 0) {
        float settle = 1.0f - std::exp(-(std::fabs(vx) + kRelaxationSpeed) * dt / relaxationLength);
        relaxedSlipAngle_ += (slipAngle - relaxedSlipAngle_) * settle;
        felt = relaxedSlipAngle_;
    }

    // Spin: drive against brake, rolling resistance and the tyre's own force.
    float R = radius, inertia = spinInertia();
    float friction = std::max(0.0f, brakeTorque) + rollingResistance * load * R + kBearingFriction;
    float keepTurning = inertia * omega_ / dt + motorTorque;  // what the brake must absorb
    float force = 0, spin = 0;
    bool held = false;
    if (std::fabs(keepTurning) <= friction + R * tyre.peakLongitudinal()) {
        float heldForce = SolveLongitudinal(tyre, felt, -vx / groundSpeed,
                                            dt / (carried * groundSpeed), lastForwardForce_);
        float need = keepTurning - R * heldForce;
        if (std::fabs(need) <= friction) {
            held = true;
            force = heldForce;
        } else {
            keepTurning = need;
        }
    }
    if (!held) {
        float turning = Sign(keepTurning);
        float net = motorTorque - turning * friction;
        float perNewton = dt * (R * R / inertia + 1.0f / carried) / groundSpeed;
        float kappa0 = (omega_ * R + dt * R * net / inertia - vx) / groundSpeed;
        force = SolveLongitudinal(tyre, felt, kappa0, perNewton, lastForwardForce_);
        spin = omega_ + dt * (net - R * force) / inertia;
        if (spin * turning < 0) spin = 0;  // the brake stopped it within the step
    }
    omega_ = spin;
    lastForwardForce_ = force;
    float slipRatio = Clamp((spin * R - vx) / groundSpeed, -1.0f, 10.0f);

    // Sideways the tyre only resists the motion, and never more than stops it within the step.
    float lateral = tyre.Force({slipRatio, felt}).lateral;
    float most = carried * std::fabs(vy) / dt;
    lateral = vy > 0 ? Clamp(lateral, -most, 0.0f) : Clamp(lateral, 0.0f, most);

    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.forwardSlip = slipRatio;
    hit_.sidewaysSlip = slipAngle;
    hit_.forwardForce = force;
    hit_.sidewaysForce = lateral;
    hit_.slidingSpeed = std::hypot(spin * R - vx, vy);
    peakForward_ = tyre.PeakLongitudinal(felt);
    spinAngle_ = std::fmod(spinAngle_ + omega_ * kRad2Deg * dt, 360.0f);
    body.ApplyForceAtPositionQuietly(fwd * force + side * lateral,
                                     hit_.point + n * forceAppPointDistance);
}

}  // namespace engine
