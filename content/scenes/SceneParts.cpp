/*
 * Builds ready-made objects for scenes and returns pointers to them, except for the daylight,
 * which changes the current render settings and adds a sun. The functions do not call one another
 * and keep no state between calls. A display car is measured by its wheels, moved onto the floor,
 * cut off from physics and driving, and returned inactive.
 */
#include "content/scenes/SceneParts.h"

#include <algorithm>
#include <string>

#include "content/characters/DriverModel.h"
#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/drive/PlayerWalker.h"

using engine::GameObject;
using engine::Vec3;

namespace scenes {

GameObject* SpawnDisplayCar(int car, engine::Transform& parent, float floorY) {
    GameObject* go = engine::Resources::Instantiate("car" + std::to_string(car), {0, floorY, 0},
                                                    engine::Quat::Euler(0, 150, 0), &parent);
    // Callers must be ready for null when no car could be made for this number.
    if (!go) return nullptr;
    // Nothing holds the car up: its wheels hang at full travel, and stand on the floor.
    float lowest = floorY;
    bool any = false;
    for (auto* wheel : go->GetComponentsInChildren<engine::WheelCollider>(true)) {
        float bottom = wheel->transform().position().y - wheel->suspensionDistance - wheel->radius;
        // The first wheel replaces the starting floorY, so a car hanging above the floor is
        // lowered too, not just raised.
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    // With floorY 0, a wheel centre at 0.3, travel 0.2 and radius 0.35, the lowest point is -0.25
    // and the car rises by 0.25. Without wheels it stays put.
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
    // Half the height, so the capsule's bottom is at the root's origin, where the feet belong.
    capsule->center = {0, 0.9f, 0};
    root->AddComponent<PlayerWalker>();

    // The skinned driver, assembled from its parts when it starts; it walks and runs
    // as fast as the body moves.
    content::BuildDriverModel(man, root->transform());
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
    // The position must be set first, since the direction is taken from it.
    go->transform().LookAt(lookAt);
    go->SetActive(active);
    return go;
}

void SetUpDaylight() {
    auto& rs = engine::RenderSettings::current();
    // Clears what an earlier scene may have set before the outdoor values go in.
    rs = {};
    rs.fog = true;
    rs.fogStartDistance = 140;
    rs.fogEndDistance = 900;
    rs.fogColor = {0.74f, 0.82f, 0.92f, 1};
    // The same colour as the fog, so distant buildings fade into the sky without an edge.
    rs.skyHorizonColor = {0.74f, 0.82f, 0.92f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<engine::Light>()->intensity = 1.05f;
    sun->transform().setRotation(engine::Quat::Euler(50, -30, 0));
}

}  // namespace scenes
