#include "content/cars/CarBuilder.h"

#include <map>
#include <vector>

#include "content/cars/CarDetail.h"
#include "content/cars/CarLamps.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/CarPaint.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/vehicle/CarImpacts.h"
#include "engine/vehicle/CarSounds.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_WheelCollider.h"
#include "game/traffic/TrafficLayers.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

// Car bodies skid off what they scrape (kerbs, a hard landing) instead of tripping over it.
constexpr float kBodyFriction = 0.15f;
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;  // kg/m^3
// The rear brakes' share of the front ones: weight moves forward under braking.
constexpr float kRearBrakeShare = 0.6f;

GameObject* Child(GameObject* parent, const char* name, Vec3 localPos = {}) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().setLocalPosition(localPos);
    return go;
}

void AddColliders(GameObject* root, const CarSpec& s) {
    Vec3 b = s.bodySize;
    float bottom = s.bodyLift - s.wheelRadius;
    root->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
        c.size = b;
        c.center = {0, bottom + b.y * 0.5f, 0};
        c.friction = kBodyFriction;
    });
    root->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
        c.size = {b.x - 2 * s.cabinNarrowing, s.cabinHeight, s.cabinLength};
        c.center = {0, bottom + b.y + s.cabinHeight * 0.5f, s.cabinShift};
        c.friction = kBodyFriction;
    });
}

engine::MaterialPtr TrimMaterial() {
    static engine::MaterialPtr m = engine::Material::Create();
    return m;
}

engine::MaterialPtr RimMaterial() {
    static engine::MaterialPtr m = engine::Material::Create();
    return m;
}

void AddWheel(GameObject* holder, GameObject* models, const char* name, Vec3 pos, bool front,
              const CarSpec& s, CarDetail& detail) {
    // The mount sits at the top of the suspension travel, so the wheel hangs
    // suspensionDistance below it with the spring slack.
    GameObject* go = Child(holder, name, pos + Vec3{0, s.suspensionDistance * 0.6f, 0});
    auto* wheel = go->AddComponent<engine::WheelCollider>([&](engine::WheelCollider& w) {
        w.radius = s.wheelRadius;
        w.mass = 20 + s.wheelRadius * 30;
        w.suspensionDistance = s.suspensionDistance;
        w.suspensionSpring.spring = s.spring;
        w.suspensionSpring.damper = s.damper;
        // Tyres: a stiff peak at 10 % slip ratio or 8.5 degrees, sliding a
        // quarter (forward) or a sixth (sideways) below it.
        w.forwardFriction = {0.1f, s.tyreGrip, s.tyreGrip * 0.75f, s.forwardGrip};
        w.sidewaysFriction = {0.15f, s.tyreGrip, s.tyreGrip * 0.85f,
                              front ? s.frontGrip : s.rearGrip};
        w.nominalLoad = s.mass * kGravity / 4;
        w.forceAppPointDistance = 0;  // at the contact patch: the car rolls and pitches for real
    });
    // The tyre turns and steers; the rim rides on it, its face outwards on either side.
    GameObject* model = Child(models, name, pos);
    auto* tyre = model->AddComponent<engine::MeshFilter>();
    tyre->mesh = SharedTyreMesh(s.wheelRadius, s.wheelWidth);
    auto* tyreRenderer = model->AddComponent<engine::MeshRenderer>();
    tyreRenderer->materials = {TrimMaterial()};
    GameObject* rimObject = Child(model, "Rim");
    if (pos.x < 0) rimObject->transform().setLocalRotation(engine::Quat::Euler(0, 180, 0));
    auto* rim = rimObject->AddComponent<engine::MeshFilter>();
    rim->mesh = SharedRimMesh(s.wheelRadius, s.wheelWidth);
    auto* rimRenderer = rimObject->AddComponent<engine::MeshRenderer>();
    rimRenderer->materials = {RimMaterial()};
    detail.parts.push_back(
        {tyre, tyre->mesh, SharedTyreMesh(s.wheelRadius, s.wheelWidth, BodyDetail::Coarse)});
    detail.parts.push_back({rim, rim->mesh, nullptr});
    detail.renderers.emplace_back(tyreRenderer);
    detail.renderers.emplace_back(rimRenderer);
    go->AddComponent<engine::RCC_WheelCollider>([&](engine::RCC_WheelCollider& r) {
        r.wheelCollider = wheel;
        r.wheelModel = model;
        r.startSlipValue = s.driftSlipAngle;
        r.brakingMultiplier = front ? 1.0f : kRearBrakeShare;
    });
}

// Slot 0 is the paintable body ("_MainTex", the factory texture until it is
// painted), then trim and glass, headlamps and tail lamps. Cars of one look
// share the materials until one is painted (the painter takes its own copy).
std::vector<engine::MaterialPtr> SharedBodyMaterials(const CarSpec& s) {
    static std::map<engine::Texture2D*, engine::MaterialPtr> paints;
    engine::Texture2DPtr texture = FactoryBodyTexture(s);
    auto& paint = paints[texture.get()];
    if (!paint) {
        paint = engine::Material::Create();
        paint->name = "body";
        paint->setMainTexture(texture);
    }
    return {paint, TrimMaterial(), CarLamps::HeadlampMaterial(), CarLamps::TailLampMaterial()};
}

// Where a spoiler sits: on the boot lid, or at the roof's trailing edge of a
// car whose roof runs to its tail.
Vec3 SpoilerMount(const CarSpec& s) {
    float bottom = s.bodyLift - s.wheelRadius, z = -s.bodySize.z * 0.5f;
    bool roofToTail = s.style == BodyStyle::Hatchback || s.style == BodyStyle::Estate ||
                      s.style == BodyStyle::Van || s.style == BodyStyle::Suv;
    if (roofToTail) return {0, bottom + s.bodySize.y + s.cabinHeight - 0.02f, z + 0.35f};
    return {0, bottom + s.bodySize.y * 0.92f, z + 0.22f};
}

}  // namespace

GameObject* BuildCar(const CarSpec& s, std::string name) {
    GameObject* root = GameObject::Create(std::move(name));
    // Only cars the player drives are built from these resources; pickups,
    // water and triggers know the player's car by this tag.
    root->setTag("Player");
    root->setLayer(kPlayerCarLayer);
    root->AddComponent<engine::Rigidbody>([&](engine::Rigidbody& rb) {
        rb.mass = s.mass;
        rb.drag =
            0;  // the controller's aerodynamics and the tyres' rolling resistance hold it back
        rb.angularDrag = 0.3f;
        rb.interpolation = engine::RigidbodyInterpolation::Interpolate;
    });
    AddColliders(root, s);

    auto* detail = root->AddComponent<CarDetail>();
    GameObject* chassis = Child(root, "Chassis");
    GameObject* body = Child(chassis, "body");
    auto* bodyMesh = body->AddComponent<engine::MeshFilter>();
    bodyMesh->mesh = SharedBodyMesh(s);
    auto* bodyRenderer = body->AddComponent<engine::MeshRenderer>();
    bodyRenderer->materials = SharedBodyMaterials(s);
    detail->parts.push_back({bodyMesh, bodyMesh->mesh, SharedBodyMesh(s, BodyDetail::Coarse)});
    detail->renderers.emplace_back(bodyRenderer);
    root->AddComponent<CarLamps>([&](CarLamps& l) {
        l.body = bodyRenderer;
        l.tailLampSlot = kTailLampSubmesh;
    });
    GameObject* nitro =
        Child(chassis, "Nitro", {0, s.bodyLift - s.wheelRadius + 0.15f, -s.bodySize.z * 0.5f});
    Child(nitro, "nitro1", {-0.4f, 0, 0});
    Child(nitro, "nitro2", {0.4f, 0, 0});
    // The spoiler mount: the garage and the spawner put the chosen spoiler's mesh on it.
    GameObject* spoiler = Child(root, "SPOILER", SpoilerMount(s));
    spoiler->AddComponent<engine::MeshFilter>()->mesh =
        s.spoiler ? SharedSpoilerMesh(s.bodySize.x) : nullptr;
    auto* spoilerRenderer = spoiler->AddComponent<engine::MeshRenderer>();
    spoilerRenderer->materials = {TrimMaterial()};
    detail->renderers.emplace_back(spoilerRenderer);

    GameObject* holder = Child(root, "Wheel Colliders");
    // The four wheels in the order the garage counts them, each with its rim as first child.
    GameObject* models = Child(root, "CAR_WHEELS");
    float x = s.bodySize.x * 0.5f - s.trackInset - s.wheelWidth * 0.5f;
    float z = s.bodySize.z * s.wheelBaseShare * 0.5f;
    AddWheel(holder, models, "FrontLeft", {-x, 0, z}, true, s, *detail);
    AddWheel(holder, models, "FrontRight", {x, 0, z}, true, s, *detail);
    AddWheel(holder, models, "RearLeft", {-x, 0, -z}, false, s, *detail);
    AddWheel(holder, models, "RearRight", {x, 0, -z}, false, s, *detail);

    GameObject* com = Child(root, "COM", {0, s.comHeight, s.comForward});
    Child(root, "HoodCamera", {0, s.bodyLift - s.wheelRadius + s.bodySize.y + 0.35f, 0.3f});

    root->AddComponent<engine::RCC_CarControllerV3>([&](engine::RCC_CarControllerV3& c) {
        c.wheelTypeChoise = s.drive;
        c.engineTorque = s.peakTorque;
        c.peakTorqueRPM = s.peakTorqueRpm;
        c.maxEngineRPM = s.redlineRpm;
        c.gearRatios = s.gearRatios;
        c.reverseGearRatio = s.gearRatios.empty() ? 3.3f : s.gearRatios.front();
        c.finalRatio = s.finalDrive;
        c.gearShiftingDelay = s.shiftTime;
        c.differential = s.differential;
        c.brakeTorque = s.brakeTorque;
        c.maxspeed = s.maxspeed;
        c.steerAngle = s.steerAngle;
        c.aeroDrag = 0.5f * kAirDensity * s.dragArea;
        c.downForce = s.downforce;
        c.COM = com;
        c.antiRollFrontHorizontal = s.antiRollFront;
        c.antiRollRearHorizontal = s.antiRollRear;
    });
    root->AddComponent<engine::CarSounds>();
    root->AddComponent<engine::CarImpacts>();
    if (auto* lamps = root->GetComponent<CarLamps>())
        lamps->car = root->GetComponent<engine::RCC_CarControllerV3>();
    return root;
}

}  // namespace content
