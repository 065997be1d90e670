// The traffic vehicle's own driving model while it finds its way back to its
// lane: the rejoin path over the navigation mesh, steering toward its points,
// throttle and brake, reversing when stuck, look-ahead rays, wheel friction
// and anti-roll.
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/traffic/AICarHandler.h"
#include "game/traffic/TrafficData.h"
#include "game/traffic/TrafficLaneManager.h"

using engine::GameObject;
using engine::NavMeshHit;
using engine::Quat;
using engine::Vec3;

namespace {

// Metres per second to miles per hour: 10 m/s is about 22.4 mph.
constexpr float kMph = 2.23694f;
constexpr float kLookAheadLift = 1.0f;  // the fan starts above the bonnet (see UpdateRaycasts)

// Null without a world or a mesh, so the callers test it before each query.
const engine::NavMesh* NavMesh() {
    if (!engine::World::exists()) return nullptr;
    return engine::NavMeshSystem::Of(engine::World::current()).mesh();
}

// On failure `out` keeps its old value, so the result has to be tested before the point is used.
bool Sample(Vec3 point, float radius, Vec3& out) {
    const engine::NavMesh* mesh = NavMesh();
    NavMeshHit hit;
    if (!mesh || !mesh->SamplePosition(point, radius, hit)) return false;
    out = hit.position;
    return true;
}

bool ClosestEdge(Vec3 point, Vec3& out) {
    const engine::NavMesh* mesh = NavMesh();
    NavMeshHit hit;
    if (!mesh || !mesh->FindClosestEdge(point, hit)) return false;
    out = hit.position;
    return true;
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One wheel collider's spring travel, 0 hanging .. 1 bottomed, when it touches the ground.
bool WheelTravel(engine::WheelCollider& wheel, float& travel) {
    engine::WheelHit hit;
    // Without ground contact `travel` is left as the caller had it; CalculateAntiRoll relies on
    // that.
    if (!wheel.isActiveAndEnabled() || !wheel.GetGroundHit(hit)) return false;
    float localY = wheel.transform().InverseTransformPoint(hit.point).y;
    // The contact's depth below the collider's origin, less the radius, as a share of the
    // suspension distance: depth 0.45, radius 0.35 and distance 0.2 give 0.5. The value grows as
    // the contact lies lower, and the floor keeps a zero distance from dividing.
    travel = (-localY - wheel.radius) / std::max(wheel.suspensionDistance, 1e-4f);
    return true;
}

float LocalYaw(const engine::Transform& t) {
    return t.localEulerAngles().y;
}

}  // namespace

void AICarHandler::AIInputCalculation(Vec3 SourcePos, Vec3 TargetPos, float& Distance) {
    AICarInputs& in = Inputs;
    const float step = dt();
    float b = std::atan2(SourcePos.z - TargetPos.z, SourcePos.x - TargetPos.x) * engine::kRad2Deg +
              (LocalYaw(transform()) - 90.0f);
    // The heading error in units of full lock: with MaxSteer 20, an angle of 10 degrees gives 0.5.
    // It can pass 1 and is clamped where it is used.
    const float e = FixDegrees(b) / Config.MaxSteer;

    Distance = engine::Distance(SourcePos, TargetPos);
    in.RaycastSpeedAdjustment = 1;

    // The look-ahead fan: the centre ray slows the car, the side rays steer it away.
    bool blockedAhead = false;
    float sum = 0;
    for (std::size_t i = 0; i < RaycastHitDistance.size(); ++i) {
        const float h = RaycastHitDistance[i];
        // UpdateRaycasts stores -1 for a ray that hit nothing.
        if (h < 0) continue;
        // The ray's place in the fan, from -1 at the first edge through 0 at the centre. With a
        // VisionAngle of 90 and steps of 15, ray 0 gives -1, ray 3 gives 0 and ray 5 about 0.67.
        const float d = (AngleInc * float(i) / VisionAngle) * 2.0f - 1.0f;
        if (std::fabs(d) < 1e-5f) {
            // A hit at 15 m gives 0.5 and one at 7.5 m gives 0. The quarter added below holds it
            // at 0 down to 3.75 m; nearer than that it turns negative, which also counts as being
            // stuck.
            float adjust = engine::Clamp(h / 15.0f - 0.5f, -1.0f, 1.0f);
            if (adjust <= 0) {
                adjust += 0.25f;
                if (adjust >= 0) adjust = 0;
            }
            in.RaycastSpeedAdjustment = adjust;
            blockedAhead = h <= 10;
            // An obstacle dead ahead has no side of its own, so the car keeps turning the way it
            // already steers, more strongly the nearer the hit.
            const float s = in.InputHorizontal > 0 ? 0.25f : -0.25f;
            sum += (s - d) * (1 - 0.5f * h / 15.0f);
        } else if (d > 0) {
            // Side hits push away from their own side, harder towards the centre: d = 0.5 gives
            // -0.6 and d = 0.9 gives -0.2. Equal hits on both sides cancel out.
            sum += engine::Clamp(d - 1.1f, -1.0f, 0.0f);
        } else {
            sum += engine::Clamp(d + 1.1f, 0.0f, 1.0f);
        }
    }
    in.RaycastHorizontalAdjustment = engine::Clamp(sum, -1.0f, 1.0f);

    // Reversing when stuck, with the last update's throttle and speed.
    if (in.RaycastSpeedAdjustment < 0 || blockedAhead ||
        (in.InputAcceleration >= 0.1f && std::fabs(in.Speed) < 5)) {
        // Two seconds of being stuck start the reversing. While the way ahead stays blocked the
        // timer is set back to 5, so the car backs off for about five seconds after it clears.
        in.WantToReverseTimer += step;
        if (in.WantToReverseTimer >= 2) {
            in.WantToReverse = true;
            in.WantToReverseTimer = 5;
        }
    } else if (in.WantToReverse) {
        in.WantToReverseTimer -= step;
        if (in.WantToReverseTimer < 0) {
            in.WantToReverse = false;
            // Starting from -8, the timer needs ten stuck seconds to reach 2 again, which keeps
            // the car from rocking back and forth; with a free road it drifts back to 0.
            in.WantToReverseTimer = -8;
        }
    } else {
        in.WantToReverseTimer = engine::MoveTowards(in.WantToReverseTimer, 0, step);
    }

    if (in.WantToReverse) {
        // Rolling backwards swings the nose the other way, so the heading error is applied with
        // the opposite sign to forward driving, and the ray steering is left out.
        in.InputHorizontal = engine::Clamp(e, -1.0f, 1.0f);
        in.InputAcceleration = -0.2f;
    } else {
        in.InputHorizontal = engine::Clamp(in.RaycastHorizontalAdjustment - e, -1.0f, 1.0f);
        // The floor of 0.1 comes after the reversing test above, so a negative value can still
        // start the timer.
        in.RaycastSpeedAdjustment = engine::Clamp(in.RaycastSpeedAdjustment, 0.1f, 1.0f);
        const float limit = in.Speed > Config.MaxSpeed ? 0.0f : 1.0f;
        // Throttle falls with speed and steering together: at half of MaxSpeed with half lock it
        // is 1 - 2 * 0.5 * 0.5 = 0.5, and at three quarters with full lock it is -0.5. Above
        // MaxSpeed the limit of 0 rules out positive throttle.
        in.InputAcceleration =
            in.RaycastSpeedAdjustment *
            engine::Clamp(1 - std::fabs(2 * (in.Speed / Config.MaxSpeed) * in.InputHorizontal),
                          -1.0f, limit);
    }
}

// Takes the points of GeneratedPath in turn. Each gets its own navigation path, whose corners are
// steered to, and UpdateDestination moves on to the next point. A used-up list or a failed query
// sets HasReachedDestination, and the following call hands the car back to its lane.
void AICarHandler::UpdateAIInputs() {
    AICarVehicleData& p = PathData;
    if (!p.HasPathGenerated) return;
    if (p.HasReachedDestination) {
        // Back onto the lane as a kinematic body.
        if (engine::Rigidbody* body = SelfRigidbody.get()) {
            body->useGravity = true;
            body->isKinematic = true;
        }
        if (SelfVehicleData) SelfVehicleData->IsOnRoad = true;
        SetHazardsActive(false);
        SetWheelCollidersActive(false);
        // Cleared so that the handover runs once; later calls return at the top until GeneratePath
        // delivers a new list.
        p.HasPathGenerated = false;
        TimeSinceLastImpact = 0.1f;
        return;
    }
    // The object's pose: the body's own can lag a teleport until the next physics step.
    const Vec3 from = transform().position();
    if (p.HasPath) {
        if (p.Path.status != engine::NavMeshPathStatus::Complete) return;
        if (p.Path.corners.empty()) {
            UpdateDestination();
            return;
        }
        // The upper bound is valid only because an empty corner list has already returned above.
        p.CornerId = std::clamp(p.CornerId, 0, int(p.Path.corners.size()) - 1);
        float distance = 0;
        AIInputCalculation(from, p.Path.corners[std::size_t(p.CornerId)], distance);
        if (p.CurPathId >= int(p.GeneratedPath.size()) - 1) return;
        if (distance <= p.DistanceToReachWaypoint) {
            ++p.CornerId;
            if (p.CornerId >= int(p.Path.corners.size())) UpdateDestination();
        }
        return;
    }
    // A path that came out empty counts as a failed query: the car rejoins its lane.
    Vec3 start, end;
    const engine::NavMesh* mesh = NavMesh();
    // The tests run from left to right, so CurPathId is known to be in range before it indexes the
    // list.
    if (p.GeneratedPath.empty() || p.CurPathId >= int(p.GeneratedPath.size()) || !mesh ||
        !Sample(from, 150, start) || !Sample(p.GeneratedPath[std::size_t(p.CurPathId)], 150, end) ||
        !Finite(start) || !Finite(end) || !mesh->CalculatePath(start, end, p.Path)) {
        p.HasReachedDestination = true;
        return;
    }
    // Corner 0 is the start of the path, where the car already is, so steering begins at corner 1.
    p.HasPath = true;
    // A path of one corner is steered to that corner.
    p.CornerId = std::min(1, std::max(0, int(p.Path.corners.size()) - 1));
}

// Dropping the navigation path makes the next UpdateAIInputs query one to the following point.
void AICarHandler::UpdateDestination() {
    PathData.HasPath = false;
    PathData.Path.Clear();
    ++PathData.CurPathId;
}

void AICarHandler::UpdateVehicle() {
    engine::Rigidbody* body = SelfRigidbody.get();
    if (!body) return;
    AICarInputs& in = Inputs;
    AICarVehicleConfig& c = Config;
    const float step = dt();
    engine::Transform& t = transform();
    // With roll as the one frozen axis, physics would keep any roll the car already has, so it is
    // levelled here.
    if (body->constraints == engine::kFreezeRotationZ) {
        Vec3 e = t.localEulerAngles();
        t.setLocalEulerAngles({e.x, e.y, 0});
    }
    // Only the part along the nose counts: a sideways slide reads as no speed, and rolling back as
    // a negative one.
    const float forward = t.InverseTransformDirection(body->velocity()).z;
    // The reading moves by at most 50 mph per second, or 1 mph in a step of 0.02 s, which evens
    // out jolts.
    in.Speed = engine::MoveTowards(in.Speed, forward * kMph, 50 * step);

    for (const auto& w : c.WheelTransforms)
        if (GameObject* wheel = w.get())
            wheel->transform().setLocalRotation(
                wheel->transform().localRotation() *
                Quat::AngleAxis(in.Speed * 70 * step, Vec3::right()));
    const float frontYaw =
        c.FrontWheelsInitalRotations.empty() ? 0 : c.FrontWheelsInitalRotations[0].y;
    for (std::size_t i = 0; i < c.WheelTransforms.size() && i < 2; ++i) {
        // With just two wheel objects only the first one steers.
        if (i == 1 && c.WheelTransforms.size() <= 2) break;
        GameObject* wheel = c.WheelTransforms[i].get();
        if (!wheel) continue;
        engine::Transform& wt = wheel->transform();
        Quat target =
            Quat::Euler(wt.localEulerAngles().x, frontYaw + in.InputHorizontal * c.MaxSteer, 0);
        // Covers a share of the remaining angle, a tenth in a step of 0.02 s, so the visible
        // wheels ease into the turn.
        wt.setLocalRotation(Quat::Slerp(wt.localRotation(), target, step * 5));
    }

    if (in.Speed > 30) {
        // AIInputCalculation reaches exactly -1 only with nothing in the centre ray and the
        // throttle at its lower clamp, as with full lock at MaxSpeed.
        in.IsHandbrakeActive = in.InputAcceleration == -1;
        in.InputBrake = in.IsHandbrakeActive ? 1.0f : 0.0f;
    } else {
        in.IsHandbrakeActive = false;
        in.InputBrake = 0;
    }
    // A change of throttle direction first drops the torque to zero. From there it closes a tenth
    // of the gap per call: full throttle with a ForceAmount of 5500 gives 550, then 1045, and so
    // on.
    const bool sameSign = in.WantedRPM == 0 || (in.InputAcceleration > 0) == (in.WantedRPM > 0);
    if (in.InputAcceleration != 0 && sameSign)
        in.WantedRPM = in.InputAcceleration * c.ForceAmount * 0.1f + in.WantedRPM * 0.9f;
    else
        in.WantedRPM = 0;
    // Throttle against the direction of travel means braking. Wheel stiffness is divided by Slip,
    // so 0.35 gives nearly three times the grip; TrafficAIFixedUpdate eases it back towards 1.
    if ((in.Speed > 1 && in.InputAcceleration < 0) || (in.Speed < -1 && in.InputAcceleration > 0)) {
        in.InputBrake = 1;
        c.Slip = 0.35f;
    }
    in.RPMPercent = engine::Clamp01(in.WantedRPM / c.ForceAmount);
    in.SpeedPercent = engine::Clamp01(in.Speed / c.MaxSpeed);
    body->drag = c.Drag * c.RigidbodyDrag;
    c.Drag += (1 - c.Drag) * engine::Clamp01(step);
    // CalculateAntiRoll reads the first two wheels of both lists without checking their sizes.
    if (c.FrontWheels.size() >= 2 && c.RearWheels.size() >= 2) CalculateAntiRoll();
}

// Casts one ray of the fan per call to spread the cost, so a full sweep takes n calls and the
// other distances are from earlier ones.
void AICarHandler::UpdateRaycasts() {
    const int n = int(std::ceil(VisionAngle / AngleInc));
    if (n <= 0) return;
    // A changed fan starts with every ray clear, as the old distances belong to other angles.
    if (int(RaycastHitDistance.size()) != n) RaycastHitDistance.assign(std::size_t(n), -1.0f);
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    const int r = CurRaycastId % n;
    const engine::Transform& t = transform();
    const Vec3 dir =
        Quat::AngleAxis(AngleInc * float(r) - VisionAngle / 2, Vec3::up()) * t.forward();
    // Start ahead of the body and above the road; count the distance from the vehicle.
    const float skip = 2.5f;
    const Vec3 origin = t.position() + Vec3{0, kLookAheadLift, 0} + dir * skip;
    engine::RaycastHit hit;
    // The cast covers 12.5 m and `skip` is added back, so stored hits lie between 2.5 and 15 m,
    // the range AIInputCalculation scales by.
    bool any = engine::Physics::SphereCast(origin, 1.0f, dir, hit, 15.0f - skip,
                                           manager ? manager->ObstacleLayer : ~0);
    RaycastHitDistance[std::size_t(r)] = any ? hit.distance + skip : -1.0f;
    CurRaycastId = (r + 1) % n;
}

void AICarHandler::TrafficAIFixedUpdate() {
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    if (!manager || manager->TrafficActionWhenHit != ActionWhenHit::SmartAIDynamicallyRejoin)
        return;
    engine::Rigidbody* body = SelfRigidbody.get();
    if (body) {
        LastVelocity = body->velocity();
        LastAngularVelocity = body->angularVelocity();
    }
    AICarInputs& in = Inputs;
    AICarVehicleConfig& c = Config;
    const float step = engine::Time::fixedDeltaTime();
    // Keeps the stiffness divisions below from dividing by zero.
    const float slip = std::max(c.Slip, 1e-3f);
    const float k = engine::Clamp(
        (in.SpeedPercent - c.SpeedPercentLimitSteer) / (1 - c.SpeedPercentLimitSteer) - 1,
        c.MaxSteerLimit, 1.0f);
    for (const auto& ref : c.FrontWheels) {
        engine::WheelCollider* w = ref.get();
        if (!w) continue;
        w->motorTorque = in.WantedRPM * 0.5f;
        // The handbrake works on the rear wheels alone, so the front ones are released and can
        // still steer.
        w->brakeTorque = in.IsHandbrakeActive ? 0.0f : in.InputBrake * c.ForceAmount;
        const float target = in.InputHorizontal * c.MaxSteer * k;
        // Turns the shorter way round and at no more than 50 degrees per second, one degree in a
        // step of 0.02 s.
        w->steerAngle = w->steerAngle + engine::Clamp(engine::DeltaAngle(w->steerAngle, target),
                                                      -50 * step, 50 * step);
        w->forwardFriction.stiffness = c.ForwardStiffness / slip;
        w->sidewaysFriction.stiffness = c.SidewaysStiffness / slip;
    }
    for (const auto& ref : c.RearWheels) {
        engine::WheelCollider* w = ref.get();
        if (!w) continue;
        w->motorTorque = in.WantedRPM;
        // Braking uses up the stored torque: at full brake nothing is left, and UpdateVehicle has
        // to build it up again from zero.
        in.WantedRPM *= (1 - in.InputBrake);
        w->brakeTorque = in.InputBrake * c.ForceAmount;
        if (in.IsHandbrakeActive)
            c.Slip += (3 - c.Slip) * engine::Clamp01(0.9f * in.InputAcceleration);
        else if (in.Speed > 1)
            c.Slip += (1 - c.Slip) * 0.002f;
        else
            c.Slip += (1 - c.Slip) * 0.02f;
        // Read again because Slip has just changed; the front wheels used the value from before
        // this loop.
        const float s = std::max(c.Slip, 1e-3f);
        w->forwardFriction.stiffness = c.ForwardStiffness / s;
        w->sidewaysFriction.stiffness = c.SidewaysStiffness / s;
    }
}

void AICarHandler::CalculateAntiRoll() {
    engine::Rigidbody* body = SelfRigidbody.get();
    if (!body) return;
    engine::WheelCollider* axles[2][2] = {
        {Config.FrontWheels[0].get(), Config.FrontWheels[1].get()},
        {Config.RearWheels[0].get(), Config.RearWheels[1].get()}};
    // The travels carry over from the front axle to the rear one, as the wheels report them.
    float travelL = 0, travelR = 0;
    for (auto& axle : axles) {
        engine::WheelCollider* left = axle[0];
        engine::WheelCollider* right = axle[1];
        if (!left || !right) continue;
        const bool groundedL = WheelTravel(*left, travelL);
        const bool groundedR = WheelTravel(*right, travelR);
        if (!groundedL && !groundedR) continue;
        // Travels of 0.8 left and 0.3 right give 50: the left corner is pressed down and the right
        // one lifted by the same amount, which works against the lean.
        const float force = (travelL - travelR) * 100.0f;
        if (groundedL)
            body->AddForceAtPosition(left->transform().up() * -force, left->transform().position());
        if (groundedR)
            body->AddForceAtPosition(right->transform().up() * force,
                                     right->transform().position());
    }
}

// --- the path back to the lane ---

engine::Routine AICarHandler::GeneratePath(Vec3 Destination) {
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    const int road = manager ? manager->RoadLayer : 1;
    engine::RaycastHit hit;
    // 1-3: both ends on the mesh, and the navigation path between them.
    Vec3 start, end;
    // PathData is not touched before step 7, so giving up early in this routine leaves the path in
    // use as it was. The ray starts 5 m up so that it meets the ground from above.
    if (!engine::Physics::Raycast(transform().position() + Vec3{0, 5, 0}, Vec3::down(), hit, 100) ||
        !Sample(hit.point, 100, start))
        co_return;
    co_await engine::NextFrame{};
    if (!engine::Physics::Raycast(Destination + Vec3{0, 5, 0}, Vec3::down(), hit, 100) ||
        !Sample(hit.point, 100, end))
        co_return;
    co_await engine::NextFrame{};
    const engine::NavMesh* mesh = NavMesh();
    engine::NavMeshPath navPath;
    if (!mesh || !mesh->CalculatePath(start, end, navPath) || navPath.corners.empty()) co_return;
    co_await engine::NextFrame{};

    // 4: coarse points every 20 m along the corners, each on the mesh.
    std::vector<Vec3> coarse;
    Vec3 previous = navPath.corners[0];
    for (std::size_t ci = 1; ci < navPath.corners.size(); ++ci) {
        const Vec3 corner = navPath.corners[ci];
        // A leg of 45 m gets three points, at 0, 15 and 30 m. Its end corner comes as the first
        // point of the next leg, and the last corner is left out because step 6 adds the slot
        // itself.
        const int splits = int(std::ceil(engine::Distance(corner, previous) / 20.0f));
        bool heightSet = false;
        float height = 0;
        for (int s = 0; s < splits; ++s) {
            const float t = engine::Clamp01(float(s) / float(splits));
            // The first probe of a leg takes its height from the corners and later ones from the
            // last point found, so the probes follow a road that rises or dips in between.
            if (!heightSet) {
                height = engine::Lerp(previous.y, corner.y, t);
                heightSet = true;
            }
            Vec3 probe{engine::Lerp(previous.x, corner.x, t), height,
                       engine::Lerp(previous.z, corner.z, t)};
            // Tried downwards first, then upwards, because a probe between two corners may lie
            // under the surface of a hill.
            if (engine::Physics::Raycast(probe, Vec3::down(), hit, 50, road) ||
                engine::Physics::Raycast(probe, Vec3::up(), hit, 50, road))
                probe = hit.point;
            Vec3 onMesh;
            if (Sample(probe, 50, onMesh)) {
                coarse.push_back(onMesh);
                height = onMesh.y;
            } else {
                engine::Debug::LogError("Failed to SamplePosition D:");
            }
            co_await engine::NextFrame{};
        }
        previous = corner;
    }

    // 5: each coarse point moved into its lane, a quarter of the way across the road.
    std::vector<Vec3> placed;
    for (const Vec3 P : coarse) {
        Vec3 edge, E;
        if (!ClosestEdge(P, edge) || !Sample(edge, 10, E)) continue;
        // The ring's zero direction points back along the route: to the last placed point, or
        // behind the car for the first one.
        Vec3 F = -transform().forward();
        if (!placed.empty()) {
            Vec3 toLast = placed.back() - E;
            F = toLast.length() < 0.00001f ? Vec3{} : toLast.normalized();
        }
        Vec3 offSum;
        float angleSum = 0;
        int count = 0;
        // Twelve probes on a ring of 2 m around the edge point. Ground with no mesh within 1 m is
        // off the road, and the mean of those hits shows on which side the road ends.
        for (int a = 0; a < 360; a += 30) {
            const Vec3 dir = Quat::AngleAxis(float(a), Vec3::up()) * F;
            if (engine::Physics::Raycast(E + dir * 2 + Vec3{0, 5, 0}, Vec3::down(), hit, 50,
                                         road)) {
                Vec3 near;
                if (!Sample(hit.point, 1, near)) {
                    offSum += hit.point;
                    angleSum += float(a);
                    ++count;
                }
            } else {
                engine::Debug::LogError("Failed to hit ground alignment raycast!");
            }
            co_await engine::NextFrame{};
        }
        if (count > 0) {
            const float meanAngle = angleSum / float(count);
            // From the middle of the off-road hits through the edge point, so D leads across the
            // road; it is flattened to keep slopes out of the step length.
            Vec3 D = E - offSum / float(count);
            D.y = 0;
            D = D.normalized();
            // Steps 5, 10, 15 and 20 m across until the nearest edge is at least 5 m from E; a
            // closer one is taken to be the same side still.
            for (int k = 1; k <= 4; ++k) {
                Vec3 Q, otherEdge, O;
                if (!Sample(E + D * (5.0f * float(k)), 5, Q) || !ClosestEdge(Q, otherEdge) ||
                    !Sample(otherEdge, 10, O) || engine::Distance(E, O) < 5)
                    continue;
                // The mean angle tells which side of the route E is on, and the two fractions
                // place the point on the same side in either case. On a road 8 m wide it lies 2 m
                // or 6 m from E.
                const float f = meanAngle < 180 ? 0.25f : 0.75f;
                Vec3 lanePoint;
                if (Sample(engine::Lerp(E, O, f), 15, lanePoint)) {
                    placed.push_back(lanePoint);
                    co_await engine::NextFrame{};
                }
                // The first opposite edge found settles it, even when no lane point could be
                // sampled there.
                break;
            }
        }
        co_await engine::NextFrame{};
    }

    // 6: the lane slot itself.
    if (engine::Physics::Raycast(Destination + Vec3{0, 3, 0}, Vec3::down(), hit, 50))
        placed.push_back(hit.point);
    else
        engine::Debug::LogError(
            "Failed to raycast final point. Final point not added to path list!");

    // 7: drive it, and work out the next one from wherever the car is by then.
    PathData.GeneratedPath = std::move(placed);
    // The navigation path under way belongs to the old list, so it goes together with the index,
    // and the next UpdateAIInputs queries a path to point 0.
    PathData.HasPath = false;
    PathData.Path.Clear();
    PathData.HasPathGenerated = true;
    PathData.CurPathId = 0;
    // The chain of paths ends once the car is back on the road or destroyed.
    if (SelfVehicleData && !SelfVehicleData->IsOnRoad && !IsDestroyed) GenerateRejoinPath();
}
