/*
 * Assembles one stop for a rideable two-wheeler and wires it to the drive scene. The vehicle comes
 * first, then its camera, pedal input and buttons, and last the BikeStation, which receives them
 * all. Both buttons lead back to that station, one to Enter and one to Leave.
 */
#include "content/scenes/BikeScreens.h"

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "content/scenes/VehicleStopScreens.h"
#include "content/vehicles/TwoWheelers.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/drive/SelectCar.h"
#include "game/drive/waterCheck.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeDriveInput.h"
#include "game/vehicles/BikeRider.h"
#include "game/vehicles/BikeStation.h"
#include "game/vehicles/CrashChecker.h"
#include "game/vehicles/RiderRagdoll.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

BikeStop BuildBikeStop(const DriveScene& scene, bool motorbike, Vec3 at, float yaw) {
    BikeStop out;
    content::TwoWheeler v =
        motorbike ? content::BuildMotorbike(at, yaw) : content::BuildQuad(at, yaw);
    // The root's name labels the other objects, so the two stops stay apart: "Quad" gives
    // "QuadCamera", "enterQuad", "QuadControls" and "leaveQuad".
    const std::string name = v.root->name();
    out.vehicle = v.root;
    out.controller = v.controller;
    out.camera = BuildStopCamera(name + "Camera", v.root->transform(), 6, 2.5f);
    auto* input = v.root->AddComponent<BikeDriveInput>([&](BikeDriveInput& in) {
        in.vehicle = v.controller;
        in.source = PedalInput();
    });
    // Off from the start, so the pedals the player uses for the car do not also drive the parked
    // vehicle.
    input->setEnabled(false);

    engine::Transform& controls = scene.driving.controls->transform();
    GameObject* enter =
        BuildEnterButton(scene, "enter" + name, motorbike ? "MOTORBIKE" : "QUAD", 280);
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
    // The station needs the button and the button needs the station, so the button is made without
    // an action and its listener is added here, once both exist.
    enter->GetComponent<engine::ui::Button>()->onClick.AddListener(
        uikit::Call(stationRef, &BikeStation::Enter));
    uikit::Button(ui->transform(), "leave" + name, "LEAVE",
                  {.position = {-40, -100}, .size = {180, 60}, .anchor = {1, 1}},
                  uikit::Call(stationRef, &BikeStation::Leave), uikit::kButtonDark);
    return out;
}

}  // namespace scenes
