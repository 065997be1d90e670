#include "content/scenes/HoverScreens.h"

#include <memory>

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "content/vehicles/HoverCar.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "game/drive/SelectCar.h"
#include "game/vehicles/HoverCamera.h"
#include "game/vehicles/HoverControllButtons.h"
#include "game/vehicles/HoverController.h"
#include "game/vehicles/HoverDriveInput.h"
#include "game/vehicles/HoverStation.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using uikit::Place;

namespace {

GameObject* BuildHoverCamera(engine::Transform& car) {
    GameObject* go = GameObject::Create("HoverCamera");
    go->setTag("MainCamera");
    go->transform().SetPositionAndRotation(car.position() - car.forward() * 9 + Vec3{0, 3.5f, 0},
                                           car.rotation());
    go->AddComponent<engine::Camera>([](engine::Camera& c) {
        c.fieldOfView = 62;
        c.farClipPlane = 1500;
    });
    auto* body = go->AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) {
        r.isKinematic = true;
        r.useGravity = false;
        r.detectCollisions = false;
    });
    go->AddComponent<HoverCamera>([&](HoverCamera& h) {
        h.CarTransform = &car.gameObject();
        h.rigid = body;
    });
    go->SetActive(false);
    return go;
}

// A held button writing one of the hover car's input slots.
void SlotButton(engine::Transform& parent, const char* name, const char* label, Place place,
                HoverController* hover, int slot, int value) {
    auto* b = uikit::Button(parent, name, label, place, nullptr, uikit::kButtonDark);
    auto* writer = b->gameObject().AddComponent<HoverControllButtons>([&](HoverControllButtons& h) {
        h.hovercar = hover;
        h.id = slot;
        h.value = value;
    });
    engine::Ref<HoverControllButtons> ref = writer;
    b->onPress.AddListener([ref] {
        if (ref) ref->on();
    });
    b->onRelease.AddListener([ref] {
        if (ref) ref->off();
    });
}

}  // namespace

HoverStop BuildHoverStop(const DriveScene& scene, Vec3 at, float yaw) {
    HoverStop out;
    content::HoverCar car = content::BuildHoverCar(at, yaw);
    out.car = car.root;
    out.hover = car.controller;
    out.camera = BuildHoverCamera(car.root->transform());

    auto* input = car.root->AddComponent<HoverDriveInput>([&](HoverDriveInput& in) {
        in.hovercar = car.controller;
        if (GameObject* mobile = GameObject::Find("MobileInput"))
            if (auto* buttons = mobile->GetComponent<engine::RCC_MobileButtons>())
                in.source = buttons->source;
    });
    input->setEnabled(false);

    engine::Transform& controls = scene.driving.controls->transform();
    GameObject* enter =
        &uikit::Button(controls, "enterHover", "HOVER CAR",
                       {.position = {40, 200}, .size = {220, 70}, .anchor = {0, 0}}, nullptr)
             ->gameObject();
    enter->SetActive(false);
    out.enterButton = enter;

    GameObject* ui =
        uikit::PlacedPanel(controls, "HoverControls", {0, 0, 0, 0}, {.size = {1280, 720}}, false);
    out.ui = ui;
    HoverController* hover = car.controller;
    engine::Transform& u = ui->transform();
    SlotButton(u, "hoverLeft", "<", {.position = {40, 40}, .size = {120, 120}, .anchor = {0, 0}},
               hover, 3, -1);
    SlotButton(u, "hoverRight", ">", {.position = {180, 40}, .size = {120, 120}, .anchor = {0, 0}},
               hover, 2, 1);
    SlotButton(u, "hoverBack", "BACK",
               {.position = {-200, 40}, .size = {130, 120}, .anchor = {1, 0}}, hover, 1, -1);
    SlotButton(u, "hoverForward", "GO",
               {.position = {-40, 40}, .size = {140, 150}, .anchor = {1, 0}}, hover, 0, 1);
    auto* jump = uikit::Button(u, "hoverJump", "JUMP",
                               {.position = {-200, 180}, .size = {130, 80}, .anchor = {1, 0}},
                               nullptr, uikit::kButton);
    auto* jumper = jump->gameObject().AddComponent<HoverControllButtons>(
        [&](HoverControllButtons& h) { h.hovercar = hover; });
    engine::Ref<HoverControllButtons> jumpRef = jumper;
    jump->onPress.AddListener([jumpRef] {
        if (jumpRef) jumpRef->Jump();
    });

    auto* station = car.root->AddComponent<HoverStation>([&](HoverStation& s) {
        s.spawner = scene.controllers.spawner;
        s.hover = hover;
        s.input = input;
        s.hoverCamera = out.camera;
        s.hoverUI = ui;
        s.enterButton = enter;
    });
    out.station = station;
    engine::Ref<HoverStation> stationRef = station;
    enter->GetComponent<engine::ui::Button>()->onClick.AddListener(
        uikit::Call(stationRef, &HoverStation::Enter));
    uikit::Button(u, "leaveHover", "LEAVE",
                  {.position = {-40, 200}, .size = {140, 70}, .anchor = {1, 0}},
                  uikit::Call(stationRef, &HoverStation::Leave), uikit::kButtonDark);
    return out;
}

}  // namespace scenes
