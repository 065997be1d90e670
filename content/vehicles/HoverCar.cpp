/*
 * Puts the hover car together from primitives, one rigid body and a HoverController, which
 * receives every part it is to move or read. Most positions are worked out from the hull's size,
 * so the probes and nozzles follow when kBodySize changes; the canopy, nose, fins and pods have
 * fixed places and do not. The rigid body is made before the controller, which keeps a pointer to
 * it.
 */
#include "content/vehicles/HoverCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "game/vehicles/HoverController.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr Vec3 kBodySize{2.0f, 0.7f, 4.4f};
constexpr float kMass = 1400;

// Both the place and the direction are local to the parent, so a jet turns with the car. At 30
// particles a second living 0.35 s, about ten are alive at once.
engine::ParticleSystem* Thruster(const char* name, engine::Transform& parent, Vec3 at,
                                 Vec3 pointing, engine::Color color) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().setLocalPosition(at);
    go->transform().setLocalRotation(engine::Quat::LookRotation(pointing));
    return go->AddComponent<engine::ParticleSystem>([&](engine::ParticleSystem& p) {
        p.main.startColor = color;
        p.main.startLifetime = 0.35f;
        p.main.startSize = 0.35f;
        p.emission.rateOverTime = 30;
        p.coneAngle = 12;
    });
}

}  // namespace

HoverCar BuildHoverCar(Vec3 at, float yaw) {
    GameObject* root = GameObject::Create("HoverCar");
    // The root is the hull's middle, not its underside. Raised by 1.6 m, the hull's bottom starts
    // 1.25 m and the probes 1.2 m above the given ground point.
    root->transform().SetPositionAndRotation(at + Vec3{0, 1.6f, 0}, engine::Quat::Euler(0, yaw, 0));
    engine::Transform& t = root->transform();

    const engine::Color shell{0.12f, 0.55f, 0.62f}, dark{0.12f, 0.13f, 0.15f},
        glass{0.2f, 0.28f, 0.35f}, glow{0.35f, 0.85f, 1.0f}, boost{1.0f, 0.55f, 0.15f};
    engine::CreatePrimitive(engine::PrimitiveType::Cube, "Hull", t, {0, 0, 0}, kBodySize, shell);
    engine::CreatePrimitive(engine::PrimitiveType::Cube, "Canopy", t, {0, 0.55f, -0.2f},
                            {1.5f, 0.45f, 1.9f}, glass);
    engine::CreatePrimitive(engine::PrimitiveType::Cube, "Nose", t, {0, -0.05f, 2.35f},
                            {1.6f, 0.4f, 0.4f}, dark);
    root->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.size = kBodySize; });
    auto* body = root->AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) {
        r.mass = kMass;
        r.angularDrag = 2.5f;
    });

    auto* hover = root->AddComponent<HoverController>([&](HoverController& h) {
        h.hoverBody = body;
        // The probes sit just under the hull's corners, clear of its own collider.
        const float px = kBodySize.x * 0.5f - 0.2f, pz = kBodySize.z * 0.5f - 0.4f;
        const float py = -kBodySize.y * 0.5f - 0.05f;
        // Front left, front right, rear left, rear right. Probe and thruster are pushed in the
        // same pass, so an index means the same corner in RaycastHelpers and HoverFires.
        const Vec3 corners[4] = {{-px, py, pz}, {px, py, pz}, {-px, py, -pz}, {px, py, -pz}};
        int i = 0;
        for (Vec3 c : corners) {
            GameObject* probe = GameObject::Create("Probe" + std::to_string(i), &t);
            probe->transform().setLocalPosition(c);
            h.RaycastHelpers.push_back(probe);
            h.HoverFires.push_back(
                Thruster("HoverFire", probe->transform(), {0, -0.05f, 0}, Vec3::down(), glow));
            ++i;
        }
        // Left first, then right, so index 0 is the left side in NitroFires, WheelsFront and
        // WheelsRear. The factors spread the parts outwards: nozzles at 0.55 m, fins at 0.77 m,
        // pods at 0.88 m from the middle line.
        for (float x : {-0.55f, 0.55f}) {
            h.NitroFires.push_back(
                Thruster("NitroFire", t, {x, 0, -kBodySize.z * 0.5f - 0.1f}, Vec3::back(), boost));
            GameObject* fin =
                engine::CreatePrimitive(engine::PrimitiveType::Cube, "SteerFin", t,
                                        {x * 1.4f, -0.1f, 1.7f}, {0.08f, 0.5f, 0.7f}, dark);
            h.WheelsFront.push_back(fin);
            GameObject* pod =
                engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "DrivePod", t,
                                        {x * 1.6f, -0.2f, -1.5f}, {0.5f, 0.35f, 0.5f}, dark);
            h.WheelsRear.push_back(pod);
        }
        // Short input smoothing: with the rate starting at rest every frame, a
        // longer time makes the response depend on the frame rate.
        h.speedCtrl0 = 0.08f;
        h.speedCtrl2 = 0.05f;
        // Both heights start at the same value; change them together, or the car starts away from
        // its normal height.
        h.normHeight = h.HeightFromGround = 2;
        h.jumpHeight = 7;
        h.jumpwait = 0.5f;
        h.waitAfterJump = 1.0f;
        h.drag1 = 0.3f;
        h.drag2 = 0.05f;
    });
    return {root, hover};
}

}  // namespace content
