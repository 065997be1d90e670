// Stunts on the driving screen: the trick scorer's label templates, the
// flight bonus label, the swipe and pedal toggles of air control, the swipe
// recogniser "SwipeController", and the marker rings that follow the car's
// pitch and roll past their sensors.
#include <string>

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/GameObject.h"
#include "engine/input/SwipeDetector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/drive/addScore.h"
#include "game/drive/pauseMenu.h"
#include "game/stunts/ExampleScene.h"
#include "game/stunts/FlightBonus.h"
#include "game/stunts/ForwardSpinCheck.h"
#include "game/stunts/ForwardSpinPos.h"
#include "game/stunts/GameHolder.h"
#include "game/stunts/sideSpinCheck.h"
#include "game/stunts/tricks.h"

using engine::GameObject;
using engine::Vec3;
using uikit::Place;

namespace scenes {
namespace {

constexpr engine::Color kTrickColor{1.0f, 0.6f, 0.15f, 1};
constexpr engine::Color kToggleOn{0.98f, 0.62f, 0.10f, 1};
constexpr engine::Color kToggleOff{0.18f, 0.22f, 0.32f, 0.95f};
// The rings: markers this far from the pivot, the sensor at the top of the ring.
constexpr float kRingRadius = 1.0f;
constexpr float kMarkerStep = 72;  // degrees between "1", "2", "3", "4" and "CHECK"

// A pivot with its ring of markers and the sensor it sweeps past, under `frame`.
// Turning the pivot by +`kMarkerStep` about `axis` brings "1" to the sensor,
// then "2", "3", "4" and last "CHECK", which sits in it at rest.
template <class Check>
void BuildRing(engine::Transform& frame, const std::string& name, Vec3 axis, bool forward,
               const StuntsHud& out, const DriveControllers& c) {
    GameObject* pivot = GameObject::Create(name + "Pivot", &frame);
    pivot->AddComponent<ForwardSpinPos>([&](ForwardSpinPos& p) {
        p.select = c.spawner;
        p.forward = forward;
        p.frame = &frame.gameObject();
    });
    const Vec3 sensorAt{0, kRingRadius, 0};
    const char* markers[] = {"1", "2", "3", "4", "CHECK"};
    for (int k = 1; k <= 5; ++k) {
        GameObject* marker = GameObject::Create(markers[k - 1], &pivot->transform());
        marker->transform().setLocalPosition(engine::Quat::AngleAxis(-kMarkerStep * k, axis) *
                                             sensorAt);
    }
    GameObject* sensor = GameObject::Create(name + "Sensor", &frame);
    sensor->transform().setLocalPosition(sensorAt);
    sensor->AddComponent<Check>([&](Check& check) {
        check.trick = out.tricks;
        check.pivot = pivot;
    });
}

// The trick label template: the name with the running points under it; its
// copies rise and fade.
void BuildTrickLabels(engine::Transform& controls, tricks& scorer) {
    const Place at{.position = {0, 170}, .size = {600, 70}};
    auto* place = uikit::Label(controls, "StuntText", "", at, 50, kTrickColor);
    scorer.stuntText = place->gameObject().GetComponent<engine::ui::RectTransform>();
    auto* name = uikit::Label(controls, "StuntLabel", "", at, 50, kTrickColor);
    name->fontStyle = engine::FontStyle::Bold;
    name->outlineWidth = 2;
    auto* points = uikit::Label(name->transform(), "StuntPoints", "",
                                {.position = {0, -52}, .size = {300, 50}}, 34, uikit::kText);
    points->outlineWidth = 2;
    name->gameObject().AddComponent<addScore>([](addScore& a) {
        a.speedMove = 30;
        a.speedAlpha = 0.4f;
    });
    name->gameObject().SetActive(false);
    scorer.addTextStunt = &name->gameObject();
}

// One of the two air-control toggles; on, it calls `select`.
engine::ui::Toggle* ModeToggle(engine::Transform& parent, const std::string& name,
                               const std::string& label, const Place& place,
                               std::function<void()> select) {
    GameObject* go = uikit::PlacedPanel(parent, name, kToggleOff, place);
    auto* toggle = go->AddComponent<engine::ui::Toggle>();
    GameObject* lit = uikit::Panel(go->transform(), name + "On", kToggleOn);
    lit->GetComponent<engine::ui::Image>()->raycastTarget = false;
    uikit::Label(go->transform(), name + " label", label, {.size = place.size}, 24);
    toggle->graphic = lit;
    toggle->onValueChanged.AddListener([select](bool on) {
        if (on) select();
    });
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

}  // namespace

StuntsHud BuildStuntsHud(const DriveScene& s) {
    const DriveServices& services = s.services;
    const DriveCameras& cameras = s.cameras;
    const DriveControllers& c = s.controllers;
    const DrivingScreen& driving = s.driving;
    StuntsHud out;
    out.tricks = c.tricks;
    out.swipes = GameObject::Create("SwipeController")->AddComponent<engine::SwipeDetector>();

    GameObject* rings = GameObject::Create("StuntRings");
    out.rings = rings;
    // Nose up turns the pitch pivot about -x, the roof going over to the left turns the roll pivot
    // about +z.
    BuildRing<ForwardSpinCheck>(rings->transform(), "Flip", Vec3{-1, 0, 0}, true, out, c);
    BuildRing<sideSpinCheck>(rings->transform(), "Spin", Vec3::forward(), false, out, c);

    engine::Transform& controls = driving.controls->transform();
    if (tricks* scorer = c.tricks.get()) {
        scorer->selectcar = c.spawner;
        scorer->drift = services.drift;
        BuildTrickLabels(controls, *scorer);
    }

    GameObject* bonus = GameObject::Create("FlightBonus", &controls);
    out.flight = bonus->AddComponent<FlightBonus>([&](FlightBonus& f) {
        f.pause = c.pause;
        f.drift = services.drift;
        f.sfx = c.sfx;
        f.addSfx = engine::AudioClips::Load("driftBank");
    });
    auto* bonusText = uikit::Label(controls, "FlightBonusText", "",
                                   {.position = {0, -250}, .size = {600, 56}, .anchor = {0.5f, 1}},
                                   38, {0.6f, 0.9f, 1.0f, 1});
    bonusText->fontStyle = engine::FontStyle::Bold;
    bonusText->outlineWidth = 2;
    out.flight->bonusText = bonusText;

    if (ExampleScene* air = cameras.air.get()) {
        air->selectCar = c.spawner;
        air->sfx = c.sfx;
        air->audi = engine::AudioClips::Load("click");
        engine::Ref<ExampleScene> self(air);
        engine::Transform& carUI = driving.carUI->transform();
        air->swipe = ModeToggle(carUI, "SwipeMode", "SWIPE",
                                {.position = {40, 150}, .size = {150, 56}, .anchor = {0, 0.5f}},
                                uikit::Call(self, &ExampleScene::swipeClick));
        air->buttons = ModeToggle(carUI, "PedalMode", "PEDALS",
                                  {.position = {40, 84}, .size = {150, 56}, .anchor = {0, 0.5f}},
                                  uikit::Call(self, &ExampleScene::buttonsClick));
    }
    // The stunt school again, from the pause screen.
    if (c.pause) {
        out.school = c.pause->gameObject().AddComponent<GameHolder>([&](GameHolder& g) {
            g.game1 = driving.canvas;
            g.pause = c.pause;
        });
        if (s.pausePanel.panel)
            uikit::Button(s.pausePanel.panel->transform(), "playExample", "STUNT SCHOOL",
                          {.position = {0, -240}, .size = {320, 74}},
                          uikit::Call(out.school, &GameHolder::playExample, 1), uikit::kButtonDark);
    }
    return out;
}

}  // namespace scenes
