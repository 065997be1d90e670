#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Share of the step's motion that friction may cancel at most; a full share
// makes four wheels pushing below the centre of mass rock the car.
constexpr float kDeadbeatShare = 0.5f;
// Most of the body's weight one wheel's friction may work with.
constexpr float kMostLoadShare = 0.6f;
// Below this forward speed slip ratios use it instead, so a car at rest does not jitter.
constexpr float kSlipSpeedFloor = 1.0f;
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * kPi);

float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip) {
        value = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
    } else if (s < asymptoteSlip) {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = Lerp(extremumValue, asymptoteValue, t * t * (3 - 2 * t));
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

struct WheelCollider::Frame {
    Vec3 top, up, forward, right;
};

void WheelCollider::OnEnable() {
    registeredWith_ = world().GetSystem<PhysicsWorld>();
    if (registeredWith_) registeredWith_->Register(*this);
}

void WheelCollider::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
    registeredWith_ = nullptr;
    grounded_ = false;
    hit_ = {};
    lastTravel_ = -1;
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

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    Vec3 up = t.rotation() * Vec3::up();
    float drop = grounded_ ? std::max(0.0f, hitDistance_ - radius) : suspensionDistance;
    position = t.TransformPoint(center) - up * std::min(drop, suspensionDistance);
    rotation = t.rotation() * Quat::AngleAxis(steerAngle, Vec3::up()) *
               Quat::AngleAxis(spinAngle_, Vec3::right());
}

WheelCollider::Frame WheelCollider::mountFrame(const Rigidbody&) const {
    const Transform& t = transform();
    Quat r = t.rotation();
    Quat steered = r * Quat::AngleAxis(steerAngle, Vec3::up());
    return {t.TransformPoint(center), r * Vec3::up(), steered * Vec3::forward(),
            steered * Vec3::right()};
}

void WheelCollider::Simulate(PhysicsWorld& physics, float dt) {
    Rigidbody* body = attachedRigidbody();
    if (!body || !body->native() || dt <= 0) {
        grounded_ = false;
        return;
    }
    if (body->IsSleeping()) {
        if (motorTorque == 0) return;  // resting on its springs: keep the last contact
        body->WakeUp();
    }
    Frame f = mountFrame(*body);
    float reach = suspensionDistance + radius;
    RaycastHit h;
    if (!physics.Raycast(f.top, -f.up, &h, reach, layerMask, QueryTriggerInteraction::Ignore,
                         body)) {
        goAirborne(dt);
        return;
    }
    float travel = reach - h.distance;
    compression_ = suspensionDistance > 0 ? Clamp01(travel / suspensionDistance) : 1.0f;
    hitDistance_ = h.distance;
    Vec3 groundVelocity;
    if (h.rigidbody) groundVelocity = h.rigidbody->GetPointVelocity(h.point);
    float closing = -Dot(body->GetPointVelocity(f.top) - groundVelocity, f.up);
    float load = suspensionForce(travel, closing);
    grounded_ = true;
    hit_.point = h.point;
    hit_.normal = h.normal;
    hit_.collider = h.collider;
    hit_.force = load;
    if (body->isKinematic) return;
    body->ApplyForceAtPositionQuietly(f.up * load, h.point);
    // Tyres grip with the load they carry, but a landing's spike on the bump
    // stop would turn any slip into a violent kick: cap what friction sees.
    float g = std::fabs(physics.gravity().y);
    applyFriction(*body, f, std::min(load, body->mass * g * kMostLoadShare), dt);
}

float WheelCollider::suspensionForce(float travel, float speed) {
    lastTravel_ = travel;
    float force = suspensionSpring.spring * travel + suspensionSpring.damper * speed;
    // Past the end of its travel the wheel is on the bump stop: stiff, and
    // heavily damped so a hard landing is soaked up rather than bounced back.
    if (travel > suspensionDistance) {
        force += suspensionSpring.spring * 4 * (travel - suspensionDistance);
        if (speed > 0) force += suspensionSpring.damper * 3 * speed;
    }
    return std::max(0.0f, force);
}

void WheelCollider::goAirborne(float dt) {
    grounded_ = false;
    hit_ = {};
    compression_ = 0;
    lastTravel_ = -1;
    float inertia = std::max(0.05f, 0.5f * mass * radius * radius);
    float omega = rpm_ / kRadPerSecToRpm;
    omega += motorTorque / inertia * dt;
    float brake = brakeTorque / inertia * dt;
    omega = std::fabs(omega) <= brake ? 0.0f : omega - Sign(omega) * brake;
    omega *= 0.995f;
    rpm_ = omega * kRadPerSecToRpm;
    spinAngle_ = std::fmod(spinAngle_ + rpm_ * 6.0f * dt, 360.0f);
}

float WheelCollider::longitudinalForce(float vLong, float maxGrip, float carriedMass, float dt) {
    float drive = motorTorque / radius;
    float brake = std::max(0.0f, brakeTorque) / radius;
    // The brake never pushes the car backwards: at most it stops the wheel's share.
    float stopping = kDeadbeatShare * carriedMass * std::fabs(vLong) / dt;
    float force = drive - Sign(vLong) * std::min(brake, stopping + std::fabs(drive));
    float slip;
    if (std::fabs(force) <= maxGrip || maxGrip <= 0) {
        slip = maxGrip > 0 ? forwardFriction.extremumSlip * force / maxGrip : 0.0f;
    } else {
        // More torque than the tyre holds: it spins (or skids) and grips less.
        slip = Sign(force) * forwardFriction.extremumSlip * std::fabs(force) / maxGrip;
        force = Sign(force) * maxGrip * forwardFriction.Evaluate(slip) /
                (forwardFriction.extremumValue * forwardFriction.stiffness);
    }
    hit_.forwardSlip = slip;
    float omega = vLong / radius * (1.0f + slip);
    rpm_ = omega * kRadPerSecToRpm;
    return force;
}

void WheelCollider::applyFriction(Rigidbody& body, const Frame& f, float load, float dt) {
    Vec3 n = hit_.normal;
    Vec3 fwd = (f.forward - n * Dot(f.forward, n)).normalized();
    Vec3 side = Cross(n, fwd);
    Vec3 v = body.GetPointVelocity(hit_.point);
    if (hit_.collider)
        if (Rigidbody* ground = hit_.collider->attachedRigidbody())
            v -= ground->GetPointVelocity(hit_.point);
    float vLong = Dot(v, fwd), vLat = Dot(v, side);
    float g = std::max(1.0f, std::fabs(body.world().GetSystem<PhysicsWorld>()->gravity().y));
    float carriedMass = std::max(1.0f, load / g);
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.sidewaysSlip = std::atan2(vLat, std::max(std::fabs(vLong), kSlipSpeedFloor));

    float peakLong = forwardFriction.extremumValue * forwardFriction.stiffness * load;
    float peakLat = sidewaysFriction.extremumValue * sidewaysFriction.stiffness * load;
    float brake = std::max(0.0f, brakeTorque) / radius;
    bool locked =
        brake > peakLong && brake > std::fabs(motorTorque / radius) && std::fabs(vLong) > 0.5f;
    Vec3 force;
    if (locked) {
        // A locked tyre slides: kinetic friction against the contact's motion.
        hit_.forwardSlip = -Sign(vLong);
        rpm_ = 0;
        Vec3 planar = fwd * vLong + side * vLat;
        float mu = forwardFriction.Evaluate(1.0f) * load;
        float most = kDeadbeatShare * carriedMass * planar.length() / dt;
        force = -planar.normalized() * std::min(mu, most);
    } else {
        float fx = longitudinalForce(vLong, peakLong, carriedMass, dt);
        float fy = -Sign(vLat) * sidewaysFriction.Evaluate(hit_.sidewaysSlip) * load;
        // Never more than cancels the sideways motion within the step.
        float most = kDeadbeatShare * carriedMass * std::fabs(vLat) / dt;
        fy = Clamp(fy, -most, most);
        float usage = std::sqrt((peakLong > 0 ? (fx / peakLong) * (fx / peakLong) : 0) +
                                (peakLat > 0 ? (fy / peakLat) * (fy / peakLat) : 0));
        if (usage > 1) {
            fx /= usage;
            fy /= usage;
        }
        force = fwd * fx + side * fy;
    }
    spinAngle_ = std::fmod(spinAngle_ + rpm_ * 6.0f * dt, 360.0f);
    body.ApplyForceAtPositionQuietly(force, hit_.point + n * forceAppPointDistance);
}

}  // namespace engine
