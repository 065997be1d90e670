#include "content/scenes/SceneParts.h"

#include <algorithm>
#include <string>

#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/drive/PlayerWalker.h"

using engine::GameObject;
using engine::Vec3;

namespace scenes {

GameObject* SpawnDisplayCar(int car, engine::Transform& parent, float floorY) {
    GameObject* go = engine::Resources::Instantiate("car" + std::to_string(car), {0, floorY, 0},
                                                    engine::Quat::Euler(0, 150, 0), &parent);
    if (!go) return nullptr;
    // Nothing holds the car up: its wheels hang at full travel, and stand on the floor.
    float lowest = floorY;
    bool any = false;
    for (auto* wheel : go->GetComponentsInChildren<engine::WheelCollider>(true)) {
        float bottom = wheel->transform().position().y - wheel->suspensionDistance - wheel->radius;
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    if (any) go->transform().setPosition(go->transform().position() + Vec3{0, floorY - lowest, 0});
    if (auto* body = go->GetComponent<engine::Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    if (auto* controller = go->GetComponent<engine::RCC_CarControllerV3>())
        controller->setEnabled(false);
    go->SetActive(false);
    return go;
}

GameObject* BuildWalkingDriver(const char* name, bool man, engine::Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    root->setTag("checkMusic");
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->mass = 70;
    body->constraints = engine::kFreezeRotation;
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    root->AddComponent<PlayerWalker>();

    engine::Color shirt =
        man ? engine::Color{0.16f, 0.36f, 0.78f} : engine::Color{0.82f, 0.2f, 0.32f};
    engine::Color trousers =
        man ? engine::Color{0.15f, 0.15f, 0.2f} : engine::Color{0.25f, 0.2f, 0.35f};
    engine::Color skin{0.93f, 0.76f, 0.62f};
    auto part = [&](engine::PrimitiveType type, const char* partName, Vec3 pos, Vec3 scale,
                    engine::Color c) {
        GameObject* p = engine::CreatePrimitive(type, partName, engine::Material::Create(c),
                                                &root->transform());
        p->transform().setLocalPosition(pos);
        p->transform().setLocalScale(scale);
    };
    part(engine::PrimitiveType::Cube, "LegL", {-0.12f, 0.45f, 0}, {0.18f, 0.9f, 0.2f}, trousers);
    part(engine::PrimitiveType::Cube, "LegR", {0.12f, 0.45f, 0}, {0.18f, 0.9f, 0.2f}, trousers);
    part(engine::PrimitiveType::Cube, "Torso", {0, 1.2f, 0}, {0.5f, 0.62f, 0.28f}, shirt);
    part(engine::PrimitiveType::Cube, "ArmL", {-0.33f, 1.18f, 0}, {0.13f, 0.6f, 0.15f}, shirt);
    part(engine::PrimitiveType::Cube, "ArmR", {0.33f, 1.18f, 0}, {0.13f, 0.6f, 0.15f}, shirt);
    part(engine::PrimitiveType::Sphere, "Head", {0, 1.68f, 0}, {0.3f, 0.32f, 0.3f}, skin);
    if (!man)
        part(engine::PrimitiveType::Cube, "Hair", {0, 1.62f, -0.1f}, {0.32f, 0.36f, 0.16f},
             {0.3f, 0.16f, 0.08f});
    return root;
}

GameObject* BuildCamera(const char* name, Vec3 position, Vec3 lookAt, bool active,
                        float fieldOfView) {
    GameObject* go = GameObject::Create(name);
    go->setTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = fieldOfView;
    cam->farClipPlane = 1500;
    go->transform().setPosition(position);
    go->transform().LookAt(lookAt);
    go->SetActive(active);
    return go;
}

void SetUpDaylight() {
    auto& rs = engine::RenderSettings::current();
    rs = {};
    rs.fog = true;
    rs.fogStartDistance = 140;
    rs.fogEndDistance = 900;
    rs.fogColor = {0.74f, 0.82f, 0.92f, 1};
    rs.skyHorizonColor = {0.74f, 0.82f, 0.92f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<engine::Light>()->intensity = 1.05f;
    sun->transform().setRotation(engine::Quat::Euler(50, -30, 0));
}

}  // namespace scenes
