#include "content/vehicles/TwoWheelers.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "game/drive/waterCheck.h"
#include "game/props/PullRagdoll.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeRider.h"
#include "game/vehicles/CrashChecker.h"
#include "game/vehicles/RiderRagdoll.h"
#include "game/vehicles/VehicleResset.h"

namespace content {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

struct Look {
    engine::Color paint, dark, skin, suit;
};

// A rounded bar across the frame (handlebar, footpegs): what a fallen vehicle lies
// on. A thin box alone sinks into the city's big ground triangles once it presses
// in deeper than its skin; a capsule's radius holds it out.
struct Guard {
    Vec3 at;      // its middle, local to the root
    float reach;  // m from the middle to either tip
    float radius;
};

struct Layout {
    const char* name;
    float mass;     // kg, rider included
    Vec3 bodySize;  // the frame's collider
    float bodyY;    // m the frame's middle sits above the ground
    float wheelRadius;
    std::vector<Vec3> wheels;  // ground-level places of the wheels, front ones first
    int frontWheels;
    Vec3 seat;  // where the rider's pelvis sits, local to the root
    bool balance;
    Look look;
    std::vector<Guard> guards;  // none: the frame's box holds it lying down
};

// The rider's body parts in the seated pose, local to the seat: capsules along their y axis.
struct BodyPart {
    const char* name;
    Vec3 at;
    Vec3 angles;  // degrees
    float radius, height, mass;
    bool suit;  // suit or skin colour
};
// One step of it sends the chest off at about 3 m/s (the rest of the rider, held at
// the joints, goes with it).
constexpr float kRiderShove = 6000;  // N

const BodyPart kBody[] = {
    {"Pelvis", {0, 0, 0}, {0, 0, 90}, 0.14f, 0.38f, 14, true},
    {"Chest", {0, 0.35f, 0.05f}, {0, 0, 0}, 0.16f, 0.5f, 22, true},
    {"Head", {0, 0.72f, 0.08f}, {0, 0, 0}, 0.12f, 0.26f, 5, false},
    {"LegL", {-0.13f, -0.22f, 0.22f}, {-50, 0, 0}, 0.08f, 0.55f, 9, true},
    {"LegR", {0.13f, -0.22f, 0.22f}, {-50, 0, 0}, 0.08f, 0.55f, 9, true},
    {"ArmL", {-0.22f, 0.41f, 0.29f}, {-60, 0, 0}, 0.06f, 0.55f, 4, false},
    {"ArmR", {0.22f, 0.41f, 0.29f}, {-60, 0, 0}, 0.06f, 0.55f, 4, false},
};
// Joints between the parts (indexes into kBody), at a point local to the seat. Each
// lies inside or on both of its parts, so a part resting on the ground never pulls
// its partner's end under it (the shoulders sit on the chest's surface).
struct Joint {
    int a, b;
    Vec3 at;
};
const Joint kJoints[] = {
    {0, 1, {0, 0.1f, 0.02f}},  {1, 2, {0, 0.6f, 0.06f}},      {0, 3, {-0.13f, 0, 0.02f}},
    {0, 4, {0.13f, 0, 0.02f}}, {1, 5, {-0.16f, 0.5f, 0.05f}}, {1, 6, {0.16f, 0.5f, 0.05f}},
};

void Figure(engine::Transform& parent, const BodyPart& p, const Look& look) {
    engine::CreatePrimitive(engine::PrimitiveType::Sphere, p.name, parent, p.at,
                            {p.radius * 2, p.height, p.radius * 2}, p.suit ? look.suit : look.skin,
                            Quat::Euler(p.angles));
}

// The seated rider (shown while someone rides) and the ragdoll (hidden until a crash).
void BuildRider(TwoWheeler& out, const Layout& l) {
    engine::Transform& root = out.root->transform();
    GameObject* riderObject = GameObject::Create("Rider", &root);
    GameObject* seated = GameObject::Create("Seated", &riderObject->transform());
    seated->transform().setLocalPosition(l.seat);
    for (const BodyPart& p : kBody) Figure(seated->transform(), p, l.look);
    out.rider = riderObject->AddComponent<BikeRider>([&](BikeRider& r) {
        r.vehicle = out.controller;
        r.seated = seated;
    });

    GameObject* ragdollObject = GameObject::Create("Ragdoll", &root);
    ragdollObject->transform().setLocalPosition(l.seat);
    std::vector<engine::Ref<GameObject>> parts;
    std::vector<engine::Collider*> colliders;
    for (const BodyPart& p : kBody) {
        GameObject* part =
            GameObject::Create(std::string("Ragdoll") + p.name, &ragdollObject->transform());
        part->transform().setLocalPosition(p.at);
        part->transform().setLocalRotation(Quat::Euler(p.angles));
        Figure(part->transform(), {p.name, {}, {}, p.radius, p.height, p.mass, p.suit}, l.look);
        colliders.push_back(
            part->AddComponent<engine::CapsuleCollider>([&](engine::CapsuleCollider& c) {
                c.radius = p.radius;
                c.height = p.height;
            }));
        part->AddComponent<engine::Rigidbody>([&](engine::Rigidbody& r) {
            r.mass = p.mass;
            // Stands in for the muscles and joint friction that stop a real limb
            // flailing: the heap settles within a couple of seconds.
            r.angularDrag = 4;
        });
        // Thrown off, the rider takes a shove along his chest's facing at a press of
        // space (the parts are switched off while he sits).
        if (std::string_view(p.name) == "Chest")
            part->AddComponent<PullRagdoll>([&](PullRagdoll& pull) {
                pull.rigid = part->GetComponent<engine::Rigidbody>();
                pull.pullString = kRiderShove;
            });
        part->SetActive(false);
        parts.emplace_back(part);
    }
    // Each limb (and the head) hangs from the part nearer the pelvis by a ball joint.
    std::vector<engine::Ref<engine::PointJoint>> joints;
    for (const Joint& j : kJoints) {
        Vec3 at = ragdollObject->transform().TransformPoint(j.at);
        GameObject* inner = parts[j.a].get();
        GameObject* outer = parts[j.b].get();
        joints.emplace_back(outer->AddComponent<engine::PointJoint>([&](engine::PointJoint& pj) {
            pj.connectedBody = inner->GetComponent<engine::Rigidbody>();
            pj.anchor = outer->transform().InverseTransformPoint(at);
            pj.connectedAnchor = inner->transform().InverseTransformPoint(at);
        }));
    }
    out.ragdoll = ragdollObject->AddComponent<RiderRagdoll>([&](RiderRagdoll& r) {
        r.parts = parts;
        r.joints = joints;
    });
    // The parts overlap at their joints and sit inside the frame: they only meet the world.
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t k = i + 1; k < colliders.size(); ++k)
            engine::Physics::IgnoreCollision(*colliders[i], *colliders[k]);
    for (engine::Collider* frame : out.root->GetComponents<engine::Collider>())
        for (engine::Collider* c : colliders) engine::Physics::IgnoreCollision(*frame, *c);
}

TwoWheeler Build(const Layout& l, Vec3 at, float yaw) {
    TwoWheeler out;
    GameObject* root = GameObject::Create(l.name);
    out.root = root;
    root->transform().SetPositionAndRotation(at + Vec3{0, l.bodyY, 0}, Quat::Euler(0, yaw, 0));
    engine::Transform& t = root->transform();
    engine::CreatePrimitive(engine::PrimitiveType::Cube, "Frame", t, {}, l.bodySize, l.look.paint);
    root->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) { b.size = l.bodySize; });
    for (const Guard& g : l.guards)
        root->AddComponent<engine::CapsuleCollider>([&](engine::CapsuleCollider& c) {
            c.center = g.at;
            c.radius = g.radius;
            c.height = 2 * g.reach;
            c.direction = 0;
        });
    root->AddComponent<engine::Rigidbody>([&](engine::Rigidbody& r) {
        r.mass = l.mass;
        // The guards add no weight: the mass stays centred in the frame.
        if (!l.guards.empty()) r.setCenterOfMass({});
        r.angularDrag = 0.3f;
    });
    out.controller = root->AddComponent<BikeController>([&](BikeController& c) {
        c.balance = l.balance;
        // The mounts sit a little above the wheels' middles, so the spring has travel both ways.
        const float mountAbove = 0.12f;
        for (std::size_t i = 0; i < l.wheels.size(); ++i) {
            Vec3 w = l.wheels[i];
            GameObject* mount = GameObject::Create("Wheel" + std::to_string(i), &t);
            mount->transform().setLocalPosition({w.x, l.wheelRadius + mountAbove - l.bodyY, w.z});
            auto* wheel =
                mount->AddComponent<engine::WheelCollider>([&](engine::WheelCollider& wc) {
                    wc.radius = l.wheelRadius;
                    wc.mass = 12;
                    wc.suspensionDistance = 0.25f;
                    // 10 cm of sag under its share of the weight, half critically damped.
                    const float share = l.mass / float(l.wheels.size());
                    const float spring = share * 9.81f / 0.1f;
                    wc.suspensionSpring = {spring, std::sqrt(spring * share), 0.5f};
                    wc.nominalLoad = share * 9.81f;
                });
            c.allWheels.emplace_back(wheel);
            if (int(i) < l.frontWheels)
                c.steeredWheels.emplace_back(wheel);
            else
                c.drivenWheels.emplace_back(wheel);
            float width = l.balance ? 0.14f : 0.22f;
            c.wheelModels.emplace_back(engine::CreatePrimitive(
                engine::PrimitiveType::Cylinder, "WheelModel" + std::to_string(i), t, {},
                {l.wheelRadius * 2, width, l.wheelRadius * 2}, l.look.dark, Quat::Euler(0, 0, 90)));
        }
    });
    // The wheel models are turned by the controller from their wheels' poses: give them a
    // child that carries the cylinder's 90 degrees, so the pose can be set on the parent.
    for (auto& model : out.controller->wheelModels) {
        GameObject* holder = GameObject::Create(model->name() + "Pose", &t);
        model->transform().SetParent(&holder->transform(), false);
        model->transform().setLocalPosition({});
        model = holder;
    }
    BuildRider(out, l);
    // The crash sensor: at the rider's chest, from behind the back to past the front
    // wheel, so a wall, a car's side or the ground under a bike on its side meets it
    // before the frame stops.
    GameObject* sensor = GameObject::Create("CrashSensor", &t);
    sensor->transform().setLocalPosition(l.seat + Vec3{0, 0.45f, 0.3f});
    sensor->AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& c) {
        c.radius = 0.3f;
        c.height = 1.6f;
        c.direction = 2;
    });
    out.crash = sensor->AddComponent<CrashChecker>();
    out.reset = root->AddComponent<VehicleResset>();
    out.water = root->AddComponent<waterCheck>([&](waterCheck& w) { w.car = out.controller; });
    return out;
}

}  // namespace

TwoWheeler BuildMotorbike(Vec3 at, float yaw) {
    Layout l{"Motorbike",
             230,
             {0.32f, 0.45f, 1.5f},
             0.7f,
             0.33f,
             {{0, 0, 0.72f}, {0, 0, -0.72f}},
             1,
             {0, 0.35f, -0.2f},
             true,
             {{0.75f, 0.1f, 0.1f}, {0.08f, 0.08f, 0.09f}, {0.9f, 0.72f, 0.6f}, {0.15f, 0.2f, 0.3f}},
             // Lying on either side it rests on the bar's end and a footpeg, 0.3 m out, the
             // frame held clear; upright, the pegs stay clear of the ground at full lean.
             {{{0, 0.3f, 0.55f}, 0.3f, 0.1f}, {{0, -0.14f, -0.1f}, 0.3f, 0.1f}}};
    return Build(l, at, yaw);
}

TwoWheeler BuildQuad(Vec3 at, float yaw) {
    Layout l{"Quad",
             340,
             {1.0f, 0.45f, 1.6f},
             0.68f,
             0.3f,
             {{-0.52f, 0, 0.62f}, {0.52f, 0, 0.62f}, {-0.52f, 0, -0.62f}, {0.52f, 0, -0.62f}},
             2,
             {0, 0.35f, -0.25f},
             false,
             {{0.95f, 0.6f, 0.1f}, {0.08f, 0.08f, 0.09f}, {0.9f, 0.72f, 0.6f}, {0.3f, 0.15f, 0.1f}},
             {}};
    return Build(l, at, yaw);
}

}  // namespace content
