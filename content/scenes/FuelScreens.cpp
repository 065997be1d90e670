// The fuel gauge on the driving screen, left of the speedometer, the refuel
// screen it opens when the tank runs dry, and the progress screen both the
// refuel and the drowned screens are built from.
#include <string>

#include "content/scenes/DriveScene.h"
#include "content/scenes/ProgressScreen.h"
#include "content/scenes/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/drive/SelectCar.h"
#include "game/drive/valueProgress.h"
#include "game/drive/valueProgress1.h"
#include "game/hud/GaugeDial.h"

using engine::GameObject;
using uikit::Call;
using uikit::Place;

namespace scenes {
namespace {

constexpr engine::Color kFuelColor{0.95f, 0.78f, 0.18f, 1};
constexpr engine::Color kBarBack{0.04f, 0.05f, 0.09f, 0.85f};

// A bar that grows from its left end: centred pivot, so at fill f its centre
// sits at -w/2 + w/2 * f and its width is w * f.
engine::ui::RectTransform* GrowingBar(engine::Transform& parent, const std::string& name,
                                      engine::Color color, const Place& place) {
    // The backing takes the same place as the bar and is made first, so it lies behind and shows
    // the part not yet filled. Neither takes touches, so the bar cannot block a button under it.
    uikit::PlacedPanel(parent, name + "Back", kBarBack, place)
        ->GetComponent<engine::ui::Image>()
        ->raycastTarget = false;
    GameObject* bar = uikit::PlacedPanel(parent, name, color, place);
    bar->GetComponent<engine::ui::Image>()->raycastTarget = false;
    return bar->GetComponent<engine::ui::RectTransform>();
}

}  // namespace

// Builds the panel hidden, with a title, a bar, a waiting line and a go button, and gives them all
// to the valueProgress1 on the panel. The caller adds what differs: the refuel screen sets
// `pause`, the drowned screen sets `waterScreen`.
valueProgress1& BuildProgressScreen(engine::Transform& canvas, const ProgressScreenLook& look) {
    GameObject* panel = uikit::Panel(canvas, look.name, look.background, false);
    engine::Transform& p = panel->transform();
    uikit::Label(p, look.name + "Title", look.title,
                 {.position = {0, -90}, .size = {900, 80}, .anchor = {0.5f, 1}}, 56);
    constexpr float kBarWidth = 560;
    engine::ui::RectTransform* bar =
        GrowingBar(p, look.name + "Bar", uikit::kButton,
                   {.position = {0, 40}, .size = {kBarWidth, 26}, .anchor = {0.5f, 0.5f}});
    GameObject* waiting =
        &uikit::Label(p, look.name + "Waiting", look.waiting,
                      {.position = {0, -40}, .size = {700, 60}, .anchor = {0.5f, 0.5f}}, 36)
             ->gameObject();
    // Added before the go button, whose handler needs a handle to it.
    auto* screen = panel->AddComponent<valueProgress1>();
    GameObject* go = &uikit::Button(p, "GO", look.go, {.position = {0, -60}, .size = {360, 80}},
                                    Call(engine::Ref<valueProgress1>(screen), &valueProgress1::GO))
                          ->gameObject();
    // The button overlaps the waiting line, at y -60 against -40, so it stays off while that line
    // is shown.
    go->SetActive(false);
    screen->RefuelScreen = panel;
    screen->bar = bar;
    // Left end and half width for GrowingBar's formula. With a width of 560 they are -280 and 280:
    // at half fill the centre is at -140 and the bar is 280 wide, so its left end stays at -280.
    screen->coeficientPos = -kBarWidth / 2;
    screen->maxo = kBarWidth / 2;
    screen->timMax = look.seconds;
    screen->loadingText = waiting;
    screen->goButton = go;
    // The bar was made at full width; this empties it before the screen is first seen.
    valueProgress::PlaceBar(*bar, 0, screen->coeficientPos, screen->maxo);
    return *screen;
}

RefuelScreen BuildRefuelScreen(engine::Transform& canvas, const DriveControllers& c) {
    RefuelScreen out;
    valueProgress1& screen = BuildProgressScreen(canvas, {.name = "Refuel",
                                                          .title = "OUT OF FUEL",
                                                          .waiting = "REFUELLING...",
                                                          .go = "GO",
                                                          .background = uikit::kPanel,
                                                          .seconds = 3});
    screen.pause = c.pause;
    out.panel = &screen.gameObject();
    out.screen = &screen;
    return out;
}

// Builds the dial and its bar under the car's HUD, so the gauge goes away with it. The links to
// the refuel screen and the spawner are left to WireFuel, because those need the finished scene.
engine::Ref<valueProgress> BuildFuelGauge(const DriveScene& s) {
    engine::Transform& carUI = s.driving.carUI->transform();
    // The rev counter's mirror on the other side of the speedometer.
    GameObject* dial = GameObject::Create("FuelGauge", &carUI);
    auto* rt = dial->AddComponent<engine::ui::RectTransform>();
    // Anchor and pivot are both at the bottom centre, so the position counts from the middle of
    // the lower edge: the dial's centre is 215 to the left and its foot 14 up.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0};
    rt->anchoredPosition = {-215, 14};
    rt->sizeDelta = {160, 160};
    auto* face = dial->AddComponent<GaugeDial>();
    face->color = {0.04f, 0.05f, 0.09f, 0.72f};
    face->ticks = 0;
    face->raycastTarget = false;
    engine::Transform& d = dial->transform();
    uikit::Label(d, "FuelLabel", "FUEL", {.position = {0, 26}, .size = {140, 34}}, 24)
        ->raycastTarget = false;
    constexpr float kWidth = 110;
    engine::ui::RectTransform* bar =
        GrowingBar(d, "FuelBar", kFuelColor, {.position = {0, -12}, .size = {kWidth, 18}});
    auto* gauge = dial->AddComponent<valueProgress>([&](valueProgress& g) {
        g.bar = bar;
        // The same two values as on the progress screen, here -55 and 55: at a quarter tank the
        // bar is 27.5 wide and centred at -41.25.
        g.coeficientPos = -kWidth / 2;
        g.maxo = kWidth / 2;
        g.player = true;
    });
    return gauge;
}

// Links the gauge and the refuel screen both ways: the gauge gets the panel to open, the screen
// gets the gauge it belongs to. It has to run after both were built and stored in the scene; if
// either is missing nothing is linked, not even the spawner.
void WireFuel(const DriveScene& s) {
    valueProgress* gauge = s.controlsHud.fuel.get();
    valueProgress1* screen = s.refuel.screen.get();
    if (!gauge || !screen) return;
    gauge->allUI = s.driving.controls;
    gauge->refuelScreen = s.refuel.panel;
    gauge->pause = s.controllers.pause;
    screen->fuel = gauge;
    screen->GameplayScreen = s.driving.controls;
    // Both fields of the spawner get the same gauge, so they must be changed together. Without a
    // spawner the gauge and the screen are still linked.
    if (SelectCar* spawner = s.controllers.spawner.get()) {
        spawner->fuelManagerCar = gauge;
        spawner->refuelManager = gauge;
    }
}

}  // namespace scenes
