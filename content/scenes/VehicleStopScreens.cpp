/*
 * Builds the pieces a ridable vehicle's stop adds to a drive: a follow camera, access to the
 * pedals' input and an enter button. The camera and the button are returned switched off, so the
 * caller decides when each one appears.
 */
#include "content/scenes/VehicleStopScreens.h"

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "game/vehicles/HoverCamera.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

// With distance 6 and up 2, a vehicle at the origin facing +z gets its camera at (0, 2, -6).
// HoverCamera receives the same two numbers, so the starting pose agrees with its settings.
GameObject* BuildStopCamera(const std::string& name, engine::Transform& vehicle, float distance,
                            float up) {
    GameObject* go = GameObject::Create(name);
    go->setTag("MainCamera");
    go->transform().SetPositionAndRotation(
        vehicle.position() - vehicle.forward() * distance + Vec3{0, up, 0}, vehicle.rotation());
    go->AddComponent<engine::Camera>([](engine::Camera& c) {
        c.fieldOfView = 62;
        c.farClipPlane = 1500;
    });
    // Added before HoverCamera, which keeps this pointer; being kinematic, the body is not pushed
    // by gravity or contacts.
    auto* body = go->AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) {
        r.isKinematic = true;
        r.useGravity = false;
        r.detectCollisions = false;
    });
    go->AddComponent<HoverCamera>([&](HoverCamera& h) {
        h.CarTransform = &vehicle.gameObject();
        h.rigid = body;
        h.distance = distance;
        h.up = up;
    });
    go->SetActive(false);
    return go;
}

std::shared_ptr<engine::VehicleInputSource> PedalInput() {
    if (GameObject* mobile = GameObject::Find("MobileInput"))
        if (auto* buttons = mobile->GetComponent<engine::RCC_MobileButtons>())
            return buttons->source;
    return nullptr;
}

// Needs `scene.driving.controls` to exist already. No click handler is passed here.
GameObject* BuildEnterButton(const DriveScene& scene, const std::string& name,
                             const std::string& label, float y) {
    GameObject* enter =
        &uikit::Button(scene.driving.controls->transform(), name, label,
                       {.position = {40, y}, .size = {220, 70}, .anchor = {0, 0}}, nullptr)
             ->gameObject();
    enter->SetActive(false);
    return enter;
}

}  // namespace scenes
