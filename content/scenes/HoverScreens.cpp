/*
 * Assembles the hover car's stop and wires its parts together. The car comes first, because the
 * camera, the pedal input and the ride buttons all need its transform or controller. HoverStation
 * is added once those exist and receives them, and only then can the enter and leave buttons be
 * bound to it. The scene's driving controls and spawner are read here, so they must be set up
 * before the call.
 */
#include "content/scenes/HoverScreens.h"

#include <memory>

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "content/scenes/VehicleStopScreens.h"
#include "content/vehicles/HoverCar.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/drive/SelectCar.h"
#include "game/vehicles/HoverControllButtons.h"
#include "game/vehicles/HoverController.h"
#include "game/vehicles/HoverDriveInput.h"
#include "game/vehicles/HoverStation.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using uikit::Place;

namespace {

// A held button writing one of the hover car's input slots.
void SlotButton(engine::Transform& parent, const char* name, const char* label, Place place,
                HoverController* hover, int slot, int value) {
    auto* b = uikit::Button(parent, name, label, place, nullptr, uikit::kButtonDark);
    // The component carries the slot and value, so one class serves all four directions; the
    // listeners below only switch it on and off.
    auto* writer = b->gameObject().AddComponent<HoverControllButtons>([&](HoverControllButtons& h) {
        h.hovercar = hover;
        h.id = slot;
        h.value = value;
    });
    engine::Ref<HoverControllButtons> ref = writer;
    // Captures the reference by value because the listener outlives this function, whose locals
    // are gone by the time of a press. An empty reference makes the press do nothing.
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
    out.camera = BuildStopCamera("HoverCamera", car.root->transform(), 9, 3.5f);

    auto* input = car.root->AddComponent<HoverDriveInput>([&](HoverDriveInput& in) {
        in.hovercar = car.controller;
        in.source = PedalInput();
    });
    // The pedal input starts disabled, as the hover car is parked when the drive begins; the
    // station is handed this component below.
    input->setEnabled(false);

    engine::Transform& controls = scene.driving.controls->transform();
    GameObject* enter = BuildEnterButton(scene, "enterHover", "HOVER CAR", 200);
    out.enterButton = enter;

    // A transparent 1280 by 720 holder: the ride buttons are its children, so their anchors refer
    // to its corners and they can be shown or hidden together.
    GameObject* ui =
        uikit::PlacedPanel(controls, "HoverControls", {0, 0, 0, 0}, {.size = {1280, 720}}, false);
    out.ui = ui;
    HoverController* hover = car.controller;
    engine::Transform& u = ui->transform();
    // Each direction has its own slot, with the sign in the value: left is slot 3 with -1, right
    // is slot 2 with 1, back is slot 1 with -1 and forward is slot 0 with 1.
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
    // Jumping acts once per press, so there is no release listener, and id and value keep their
    // defaults because only Jump is called.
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
    // The enter button was built before the station, which needs it as a field, so its click is
    // attached afterwards.
    enter->GetComponent<engine::ui::Button>()->onClick.AddListener(
        uikit::Call(stationRef, &HoverStation::Enter));
    uikit::Button(u, "leaveHover", "LEAVE",
                  {.position = {-40, 200}, .size = {140, 70}, .anchor = {1, 0}},
                  uikit::Call(stationRef, &HoverStation::Leave), uikit::kButtonDark);
    return out;
}

}  // namespace scenes
