// The driving screen's control schemes (buttons, tilt, steering wheel) with
// their switch, the view switch, and the speedometer and rev counter.
#include <memory>
#include <string>

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "game/camera/CameraMove.h"
#include "game/drive/DesktopVehicleInput.h"
#include "game/drive/DriveHud.h"
#include "game/drive/SelectCar.h"
#include "game/hud/GaugeDial.h"
#include "game/hud/GaugeNeedle.h"
#include "game/hud/SpeedPanel.h"
#include "game/hud/SteeringWheelControl.h"
#include "game/hud/changeControls.h"
#include "game/props/ChangeColorOnEnter.h"
#include "game/props/onOffPresso.h"
#include "game/props/press.h"

using engine::GameObject;
using uikit::Call;
using uikit::Place;
using uikit::Placed;

namespace scenes {
namespace {

// Where a button may stand; it is never drawn.
engine::ui::RectTransform* Spot(engine::Transform& parent, const std::string& name,
                                const Place& p) {
    return Placed(parent, name, p)->GetComponent<engine::ui::RectTransform>();
}

void HeldPedal(engine::Transform& parent, const char* name, const char* label, const Place& place,
               const std::shared_ptr<DesktopVehicleInput>& input, std::string control) {
    auto* b = uikit::Button(parent, name, label, place, nullptr, uikit::kButtonDark);
    b->onPress.AddListener([input, control] { input->Press(control); });
    b->onRelease.AddListener([input, control] { input->Release(control); });
    press::TintWhileHeld(*b, uikit::kButton, uikit::kButtonDark);
}

// A dial with its needle; the needle's object is returned.
GameObject* Gauge(engine::Transform& parent, const std::string& name, const Place& place,
                  float fromAngle, float toAngle, int ticks, int redTicks) {
    GameObject* dial = Placed(parent, name, place);
    auto* face = dial->AddComponent<GaugeDial>();
    face->color = {0.04f, 0.05f, 0.09f, 0.72f};
    face->fromAngle = fromAngle;
    face->toAngle = toAngle;
    face->ticks = ticks;
    face->redTicks = redTicks;
    face->raycastTarget = false;
    GameObject* needle = GameObject::Create(name + "Arrow", &dial->transform());
    needle->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* n = needle->AddComponent<GaugeNeedle>();
    n->color = {1, 0.35f, 0.15f, 1};
    n->raycastTarget = false;
    needle->transform().setLocalEulerAngles({0, 0, fromAngle});
    return needle;
}

// The three steering sets, of which one shows at a time.
struct SteeringSets {
    GameObject* buttons;
    GameObject* tilt;
    GameObject* wheel;
};

// A drawn wheel that turns with the finger, its spoke showing the angle.
void SteeringWheel(engine::Transform& parent, const std::shared_ptr<DesktopVehicleInput>& input) {
    GameObject* rim = Placed(parent, "SteeringWheel",
                             {.position = {45, 6}, .size = {170, 170}, .anchor = {0, 0}});
    auto* rimFace = rim->AddComponent<GaugeDial>();
    rimFace->color = {0.12f, 0.14f, 0.2f, 0.85f};
    rimFace->ticks = 0;
    auto* steering = rim->AddComponent<SteeringWheelControl>();
    steering->input = input;
    GameObject* spoke = GameObject::Create("SteeringWheelSpoke", &rim->transform());
    spoke->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* spokeShape = spoke->AddComponent<GaugeNeedle>();
    spokeShape->color = {0.98f, 0.62f, 0.10f, 1};
    spokeShape->tail = 0.9f;
    spokeShape->width = 16;
    spokeShape->raycastTarget = false;
    steering->spoke = spoke;
}

// The gas, brake and drift pedals serve all three sets.
SteeringSets BuildSteeringSets(engine::Transform& carControl,
                               const std::shared_ptr<DesktopVehicleInput>& input) {
    SteeringSets sets{};
    sets.buttons = uikit::Panel(carControl, "ButtonControls", {0, 0, 0, 0});
    HeldPedal(sets.buttons->transform(), "Left", "<",
              {.position = {40, 40}, .size = {120, 120}, .anchor = {0, 0}}, input, "left");
    HeldPedal(sets.buttons->transform(), "Right", ">",
              {.position = {180, 40}, .size = {120, 120}, .anchor = {0, 0}}, input, "right");
    sets.tilt = uikit::Panel(carControl, "TiltControls", {0, 0, 0, 0}, false);
    uikit::Label(sets.tilt->transform(), "TiltHint", "TILT TO STEER",
                 {.position = {40, 60}, .size = {300, 60}, .anchor = {0, 0}}, 30)
        ->outlineWidth = 2;
    sets.wheel = uikit::Panel(carControl, "WheelControls", {0, 0, 0, 0}, false);
    SteeringWheel(sets.wheel->transform(), input);
    return sets;
}

// The switch between the sets; it also moves the nitro button to suit the set.
changeControls* BuildSchemeSwitch(engine::Transform& carControl, engine::Transform& carUI,
                                  const SteeringSets& sets, engine::RCC_MobileButtons& mobile) {
    auto* schemes = carControl.gameObject().AddComponent<changeControls>([&](changeControls& c) {
        c.butControls = sets.buttons;
        c.tiltControls = sets.tilt;
        c.wheelControls = sets.wheel;
        c.controls = &mobile;
        // The nitro button's places: over the gas pedal, or on the left above the
        // slow-motion and rewind buttons, by the thumb that turns the wheel.
        c.pos1 = Spot(carUI, "NitroPlace",
                      {.position = {-40, 210}, .size = {140, 90}, .anchor = {1, 0}});
        c.pos2 = Spot(carUI, "NitroWheelPlace",
                      {.position = {40, 280}, .size = {140, 90}, .anchor = {0, 0}});
    });
    engine::Ref<changeControls> schemeRef = schemes;
    mobile.wheelControlNitroGo = [schemeRef] {
        if (schemeRef) schemeRef->wheelNitroGo();
    };
    return schemes;
}

void BuildSchemeAndViewButtons(const DriveScene& s, const engine::Ref<changeControls>& schemes) {
    engine::Ref<CameraMove> views = s.cameras.views;
    uikit::Buttons(s.driving.controls->transform(),
                   {{"ChangeControls",
                     "CONTROLS",
                     {.position = {270, -30}, .size = {190, 70}, .anchor = {0, 1}},
                     Call(schemes, &changeControls::ChangeControls),
                     uikit::kButtonDark},
                    {"ChangeView",
                     "VIEW",
                     {.position = {480, -30}, .size = {120, 70}, .anchor = {0, 1}},
                     [views] {
                         if (views) views->ChangeAngleCam((views->ModeAngle + 1) % 3);
                     },
                     uikit::kButtonDark}});

    // DIM fades the on-screen pedals and steering (for a player on keys or a
    // pad) and back; its lamp is lit while they are dimmed.
    GameObject& pads = *s.driving.carControl;
    auto* group = pads.GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = pads.AddComponent<engine::ui::CanvasGroup>();
    auto* dim = uikit::Button(s.driving.controls->transform(), "DimControls", "DIM",
                              {.position = {620, -30}, .size = {110, 70}, .anchor = {0, 1}},
                              nullptr, uikit::kButtonDark);
    auto* fader = dim->gameObject().AddComponent<onOffPresso>([&](onOffPresso& o) {
        o.canvaso = group;
        o.alphao = 0.25f;
    });
    GameObject* lamp =
        uikit::PlacedPanel(dim->transform(), "DimLamp", engine::Color::white(),
                           {.position = {-8, -8}, .size = {14, 14}, .anchor = {1, 1}});
    lamp->GetComponent<engine::ui::Image>()->raycastTarget = false;
    auto* light = lamp->AddComponent<ChangeColorOnEnter>(
        [](ChangeColorOnEnter& c) { c.col = uikit::kButton; });
    dim->onClick.AddListener(Call(engine::Ref<onOffPresso>(fader), &onOffPresso::Click));
    dim->onClick.AddListener(
        Call(engine::Ref<ChangeColorOnEnter>(light), &ChangeColorOnEnter::changecolor));
}

// The needles either side of the speed read-out; the fuel gauge's place is
// left of the speedometer, the rev counter's mirror.
SpeedPanel* BuildSpeedGauges(const DriveScene& s) {
    engine::Transform& carUI = s.driving.carUI->transform();
    GameObject* speedo =
        Gauge(carUI, "Speedometer", {.position = {0, 14}, .size = {230, 230}, .anchor = {0.5f, 0}},
              120, -120, 13, 0);
    GameObject* tacho =
        Gauge(carUI, "Tachometer", {.position = {215, 14}, .size = {160, 160}, .anchor = {0.5f, 0}},
              120, -120, 9, 2);
    auto* panel = carUI.gameObject().AddComponent<SpeedPanel>([&](SpeedPanel& p) {
        p.speedArrow = speedo;
        p.tachometerArrow = tacho;
        p.minSpeedAngle = p.minTachoAngle = 120;
        p.maxSpeedAngle = p.maxTachoAngle = -120;
        p.maxSpeed = 240;
        p.maxRPM = 8000;
    });
    engine::Ref<SelectCar> spawner = s.controllers.spawner;
    panel->carSource = [spawner]() -> engine::RCC_CarControllerV3* {
        return spawner ? spawner->currentCar.get() : nullptr;
    };
    // The speed read-out sits in the speedometer, over its face.
    if (auto* hud = s.driving.carUI->GetComponent<DriveHud>(); hud && hud->speedText) {
        hud->speedText->transform().SetParent(speedo->transform().parent(), false);
        hud->speedText->fontSize = 30;  // in the gap below the dial's ends
        if (auto* rt = hud->speedText->GetComponent<engine::ui::RectTransform>())
            rt->anchoredPosition = {0, 16};
    }
    return panel;
}

}  // namespace

DriveControlsHud BuildDriveControlsHud(const DriveScene& s, engine::RCC_MobileButtons& mobile,
                                       const std::shared_ptr<DesktopVehicleInput>& input) {
    DriveControlsHud out;
    engine::Transform& carControl = s.driving.carControl->transform();
    SteeringSets sets = BuildSteeringSets(carControl, input);
    out.schemes = BuildSchemeSwitch(carControl, s.driving.carUI->transform(), sets, mobile);
    BuildSchemeAndViewButtons(s, out.schemes);
    out.speedPanel = BuildSpeedGauges(s);
    out.fuel = BuildFuelGauge(s);
    BuildDriveLookControls(s);
    return out;
}

}  // namespace scenes
