#include "content/scenes/BikeScreens.h"

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "content/vehicles/TwoWheelers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "game/drive/SelectCar.h"
#include "game/drive/waterCheck.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeDriveInput.h"
#include "game/vehicles/BikeRider.h"
#include "game/vehicles/BikeStation.h"
#include "game/vehicles/CrashChecker.h"
#include "game/vehicles/HoverCamera.h"
#include "game/vehicles/RiderRagdoll.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

GameObject* BuildFollowCamera(const std::string& name, engine::Transform& vehicle) {
    GameObject* go = GameObject::Create(name);
    go->setTag("MainCamera");
    go->transform().SetPositionAndRotation(
        vehicle.position() - vehicle.forward() * 6 + Vec3{0, 2.5f, 0}, vehicle.rotation());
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
        h.CarTransform = &vehicle.gameObject();
        h.rigid = body;
        h.distance = 6;
        h.up = 2.5f;
    });
    go->SetActive(false);
    return go;
}

}  // namespace

BikeStop BuildBikeStop(const DriveScene& scene, bool motorbike, Vec3 at, float yaw) {
    BikeStop out;
    content::TwoWheeler v =
        motorbike ? content::BuildMotorbike(at, yaw) : content::BuildQuad(at, yaw);
    const std::string name = v.root->name();
    out.vehicle = v.root;
    out.controller = v.controller;
    out.camera = BuildFollowCamera(name + "Camera", v.root->transform());
    auto* input = v.root->AddComponent<BikeDriveInput>([&](BikeDriveInput& in) {
        in.vehicle = v.controller;
        if (GameObject* mobile = GameObject::Find("MobileInput"))
            if (auto* buttons = mobile->GetComponent<engine::RCC_MobileButtons>())
                in.source = buttons->source;
    });
    input->setEnabled(false);

    engine::Transform& controls = scene.driving.controls->transform();
    GameObject* enter =
        &uikit::Button(controls, "enter" + name, motorbike ? "MOTORBIKE" : "QUAD",
                       {.position = {40, 280}, .size = {220, 70}, .anchor = {0, 0}}, nullptr)
             ->gameObject();
    enter->SetActive(false);
    out.enterButton = enter;
    GameObject* ui =
        uikit::PlacedPanel(controls, name + "Controls", {0, 0, 0, 0}, {.size = {1280, 720}}, false);
    out.ui = ui;

    auto* station = v.root->AddComponent<BikeStation>([&](BikeStation& s) {
        s.spawner = scene.controllers.spawner;
        s.vehicle = v.controller;
        s.rider = v.rider;
        s.ragdoll = v.ragdoll;
        s.crash = v.crash;
        s.water = v.water;
        s.input = input;
        s.bikeCamera = out.camera;
        s.bikeUI = ui;
        s.enterButton = enter;
    });
    out.station = station;
    engine::Ref<BikeStation> stationRef = station;
    enter->GetComponent<engine::ui::Button>()->onClick.AddListener(
        uikit::Call(stationRef, &BikeStation::Enter));
    uikit::Button(ui->transform(), "leave" + name, "LEAVE",
                  {.position = {-40, -100}, .size = {180, 60}, .anchor = {1, 1}},
                  uikit::Call(stationRef, &BikeStation::Leave), uikit::kButtonDark);
    return out;
}

}  // namespace scenes
