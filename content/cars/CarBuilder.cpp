#include "content/cars/CarBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "content/cars/CarMeshes.h"
#include "content/cars/CarParts.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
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

// Rims and spoilers of every car start on one material; the garage gives a car
// its own copy when it tints the rims.
engine::MaterialPtr SharedPartMaterial() {
    static auto material = engine::Material::Create();
    return material;
}

// The rim sits on the wheel's outer face (the left wheels' face -X), turning with the wheel.
void AddRim(GameObject* model, bool left, const CarSpec& s) {
    GameObject* rim =
        Child(model, "Rim", {(left ? -1.0f : 1.0f) * (s.wheelWidth * 0.5f + 0.004f), 0, 0});
    rim->transform().setLocalRotation(engine::Quat::Euler(0, left ? 180.0f : 0.0f, 0));
    rim->transform().setLocalScale({s.wheelRadius, s.wheelRadius, s.wheelRadius});
    rim->AddComponent<engine::MeshFilter>()->mesh = RimMesh(0);
    rim->AddComponent<engine::MeshRenderer>()->materials = {SharedPartMaterial()};
}

// The spoiler mount at the top of the tail, its models stretched to the car's width.
void AddSpoilerMount(GameObject* root, const CarSpec& s) {
    float top = s.bodyLift - s.wheelRadius + s.bodySize.y;
    GameObject* mount = Child(root, "SPOILER", {0, top, -s.bodySize.z * 0.5f + 0.2f});
    mount->transform().setLocalScale({s.bodySize.x / kSpoilerModelWidth, 1, 1});
    mount->AddComponent<engine::MeshFilter>()->mesh = SpoilerMesh(0);
    mount->AddComponent<engine::MeshRenderer>()->materials = {SharedPartMaterial()};
}

void AddWheel(GameObject* holder, GameObject* models, const char* name, Vec3 pos, bool front,
              const CarSpec& s) {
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
    GameObject* model = Child(models, name, pos);
    model->AddComponent<engine::MeshFilter>()->mesh = SharedWheelMesh(s.wheelRadius, s.wheelWidth);
    AddRim(model, pos.x < 0, s);
    go->AddComponent<engine::RCC_WheelCollider>([&](engine::RCC_WheelCollider& r) {
        r.wheelCollider = wheel;
        r.wheelModel = model;
        r.startSlipValue = s.driftSlipAngle;
        r.brakingMultiplier = front ? 1.0f : kRearBrakeShare;
    });
}

std::vector<engine::MaterialPtr> SharedBodyMaterials(const CarSpec& s) {
    static std::map<const CarSpec*, std::vector<engine::MaterialPtr>> cache;
    static auto white = [] {
        auto t = engine::Texture2D::Create(4, 4);
        t->Fill(engine::Color::white());
        t->Apply();
        return t;
    }();
    auto& slots = cache[&s];
    if (slots.empty()) {
        auto paint = engine::Material::Create();
        paint->setMainTexture(white);
        slots = {paint, engine::Material::Create()};
    }
    return slots;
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

    GameObject* chassis = Child(root, "Chassis");
    GameObject* body = Child(chassis, "body");
    body->AddComponent<engine::MeshFilter>()->mesh = SharedBodyMesh(s);
    // Slot 0 is the paintable body ("_MainTex"); cars of one look share the
    // materials until one is painted (the painter takes its own copy).
    body->AddComponent<engine::MeshRenderer>()->materials = SharedBodyMaterials(s);
    GameObject* nitro =
        Child(chassis, "Nitro", {0, s.bodyLift - s.wheelRadius + 0.15f, -s.bodySize.z * 0.5f});
    AddNitroFlame(Child(nitro, "nitro1", {-0.4f, 0, 0}));
    AddNitroFlame(Child(nitro, "nitro2", {0.4f, 0, 0}));

    GameObject* holder = Child(root, "Wheel Colliders");
    // The wheel models in the same order for every car; each one's first child is its rim.
    GameObject* models = Child(root, "CAR_WHEELS");
    float x = s.bodySize.x * 0.5f - s.trackInset - s.wheelWidth * 0.5f;
    float z = s.bodySize.z * s.wheelBaseShare * 0.5f;
    AddWheel(holder, models, "FrontLeft", {-x, 0, z}, true, s);
    AddWheel(holder, models, "FrontRight", {x, 0, z}, true, s);
    AddWheel(holder, models, "RearLeft", {-x, 0, -z}, false, s);
    AddWheel(holder, models, "RearRight", {x, 0, -z}, false, s);

    AddSpoilerMount(root, s);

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
    return root;
}

}  // namespace content
