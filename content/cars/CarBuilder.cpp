#include "content/cars/CarBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "content/cars/CarDetail.h"
#include "content/cars/CarLamps.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/CarPaint.h"
#include "content/cars/CarParts.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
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

// The tyres, and the rims and spoilers of every car, start on one material;
// the garage gives a car its own copy when it tints the rims.
engine::MaterialPtr SharedPartMaterial() {
    static auto material = engine::Material::Create();
    return material;
}

// The rim sits on the wheel's outer face (the left wheels' face -X), turning
// with the wheel; the models are built for a wheel of radius 1.
GameObject* AddRim(GameObject* model, bool left, const CarSpec& s) {
    GameObject* rim =
        Child(model, "Rim", {(left ? -1.0f : 1.0f) * (s.wheelWidth * 0.5f + 0.004f), 0, 0});
    rim->transform().setLocalRotation(engine::Quat::Euler(0, left ? 180.0f : 0.0f, 0));
    rim->transform().setLocalScale({s.wheelRadius, s.wheelRadius, s.wheelRadius});
    rim->AddComponent<engine::MeshFilter>()->mesh = RimMesh(0);
    rim->AddComponent<engine::MeshRenderer>()->materials = {SharedPartMaterial()};
    return rim;
}

// The spoiler mount on the boot lid (or the roof's trailing edge), its models
// stretched to the car's width; model 0 is none.
GameObject* AddSpoilerMount(GameObject* root, const CarSpec& s) {
    GameObject* mount = Child(root, "SPOILER", SpoilerMountOf(s));
    mount->transform().setLocalScale({s.bodySize.x / kSpoilerModelWidth, 1, 1});
    mount->AddComponent<engine::MeshFilter>()->mesh = SpoilerMesh(0);
    mount->AddComponent<engine::MeshRenderer>()->materials = {SharedPartMaterial()};
    return mount;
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
    tyreRenderer->materials = {SharedPartMaterial()};
    tyreRenderer->shadowMesh = SharedTyreMesh(s.wheelRadius, s.wheelWidth, BodyDetail::Coarse);
    GameObject* rimObject = AddRim(model, pos.x < 0, s);
    auto* rim = rimObject->GetComponent<engine::MeshFilter>();
    detail.parts.push_back({tyre, tyre->mesh,
                            SharedTyreMesh(s.wheelRadius, s.wheelWidth, BodyDetail::Coarse),
                            nullptr});
    detail.parts.push_back({rim, rim->mesh, nullptr, nullptr});
    detail.renderers.emplace_back(tyreRenderer);
    detail.renderers.emplace_back(rimObject->GetComponent<engine::MeshRenderer>());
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
    return {paint, SharedPartMaterial(), CarLamps::HeadlampMaterial(),
            CarLamps::TailLampMaterial()};
}

// A soft round puff, brightest at its centre; shared by every flame.
engine::TexturePtr FlamePuff() {
    static engine::TexturePtr puff = [] {
        constexpr int kSize = 32;
        auto t = engine::Texture2D::Create(kSize, kSize);
        float c = (kSize - 1) * 0.5f;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float r = std::min(1.0f, std::hypot(x - c, y - c) / c);
                t->SetPixel(x, y, {1, 1, 1, (1 - r) * (1 - r)});
            }
        t->Apply();
        return engine::TexturePtr(t);
    }();
    return puff;
}

// An exhaust flame pointing backwards, off until the nitro fires it.
void AddNitroFlame(GameObject* exhaust) {
    exhaust->transform().setLocalRotation(engine::Quat::Euler(0, 180, 0));
    exhaust->AddComponent<engine::ParticleSystem>([](engine::ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.startSpeed = 5;
        p.main.startLifetime = 0.22f;
        p.main.startSize = 0.35f;
        p.main.maxParticles = 40;
        p.emission.rateOverTime = 120;
        p.coneAngle = 8;
        p.texture = FlamePuff();
    });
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
    bodyRenderer->shadowMesh = SharedBodyMesh(s, BodyDetail::Coarse);
    detail->parts.push_back({bodyMesh, bodyMesh->mesh, SharedBodyMesh(s, BodyDetail::Coarse),
                             SharedBodyMesh(s, BodyDetail::Far)});
    detail->renderers.emplace_back(bodyRenderer);
    root->AddComponent<CarLamps>([&](CarLamps& l) {
        l.body = bodyRenderer;
        l.tailLampSlot = kTailLampSubmesh;
    });
    GameObject* nitro =
        Child(chassis, "Nitro", {0, s.bodyLift - s.wheelRadius + 0.15f, -s.bodySize.z * 0.5f});
    AddNitroFlame(Child(nitro, "nitro1", {-0.4f, 0, 0}));
    AddNitroFlame(Child(nitro, "nitro2", {0.4f, 0, 0}));

    GameObject* holder = Child(root, "Wheel Colliders");
    // The four wheels in the order the garage counts them, each with its rim as first child.
    GameObject* models = Child(root, "CAR_WHEELS");
    float x = s.bodySize.x * 0.5f - s.trackInset - s.wheelWidth * 0.5f;
    float z = s.bodySize.z * s.wheelBaseShare * 0.5f;
    AddWheel(holder, models, "FrontLeft", {-x, 0, z}, true, s, *detail);
    AddWheel(holder, models, "FrontRight", {x, 0, z}, true, s, *detail);
    AddWheel(holder, models, "RearLeft", {-x, 0, -z}, false, s, *detail);
    AddWheel(holder, models, "RearRight", {x, 0, -z}, false, s, *detail);

    // The garage and the spawner put the chosen spoiler's mesh on the mount.
    GameObject* spoiler = AddSpoilerMount(root, s);
    detail->renderers.emplace_back(spoiler->GetComponent<engine::MeshRenderer>());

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
