// The screens of the driving scene, one builder each: the driving screen, the
// pause panel, the race-complete panel, the underwater and loading screens.
#include <memory>
#include <string>

#include "content/scenes/DriveScene.h"
#include "content/scenes/PromoSlots.h"
#include "content/scenes/UiKit.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/drive/DesktopVehicleInput.h"
#include "game/drive/DriveHud.h"
#include "game/drive/SelectCar.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/pauseUI.h"
#include "game/drive/restart.h"
#include "game/props/AnimaPlay.h"
#include "game/props/press.h"

using engine::GameObject;
using uikit::Call;
using uikit::Place;

namespace scenes {
namespace {

// A pedal held down while pressed: it feeds the on-screen input, not a handler.
// Steering has a set of its own for each control scheme (BuildDriveControlsHud).
struct Pedal {
    const char* name;
    const char* label;
    Place place;
    // The key given to Press and Release on the input. It is independent of the name and the
    // caption: the third pedal reads DRIFT but holds "handbrake".
    const char* control;
};

// Makes one button per table row and ties its press and its release to the shared input. The
// listeners keep their own copy of the shared_ptr, so the input stays alive as long as a pedal can
// still call it.
void buildPedals(engine::Transform& parent, const std::shared_ptr<DesktopVehicleInput>& input) {
    const Pedal pedals[] = {
        {"Brake", "BRAKE", {.position = {-200, 40}, .size = {130, 120}, .anchor = {1, 0}}, "brake"},
        {"Gas", "GAS", {.position = {-40, 40}, .size = {140, 150}, .anchor = {1, 0}}, "gas"},
        {"Handbrake",
         "DRIFT",
         {.position = {-200, 180}, .size = {130, 80}, .anchor = {1, 0}},
         "handbrake"},
    };
    for (const Pedal& p : pedals) {
        // No click handler is passed, because a click is a single event and a pedal needs both the
        // moment it goes down and the moment it comes up.
        auto* b = uikit::Button(parent, p.name, p.label, p.place, nullptr, uikit::kButtonDark);
        // Copied into a string that the listeners capture by value: `p` refers to a local table
        // that is gone when this function returns, long before a pedal is pressed.
        std::string control = p.control;
        b->onPress.AddListener([input, control] { input->Press(control); });
        b->onRelease.AddListener([input, control] { input->Release(control); });
        // The second colour is the one the button was built with, so a pedal let go looks as it
        // did before.
        press::TintWhileHeld(*b, uikit::kButton, uikit::kButtonDark);
    }
}

}  // namespace

// Builds a tree: the canvas holds "Controls", which holds the car's HUD, the car's pedals and the
// on-foot set. The buttons are bound to the controllers while they are made, so the controllers
// have to be built first. The other drive screens are built later under the canvas returned here.
DrivingScreen BuildDrivingScreen(const DriveControllers& c,
                                 const std::shared_ptr<DesktopVehicleInput>& input) {
    DrivingScreen out;
    GameObject* canvasObject = uikit::Canvas("GameplayCanvas");
    out.canvas = canvasObject;
    engine::Transform& canvas = canvasObject->transform();
    // A transparent group with no picture of its own. Whatever hides this one object takes the
    // widgets of the car and of the walker away together, while panels placed directly on the
    // canvas stay.
    GameObject* controls = uikit::Panel(canvas, "Controls", {0, 0, 0, 0});
    GameObject* carUI = uikit::Panel(controls->transform(), "CarUI", {0, 0, 0, 0});
    GameObject* carControl = uikit::Panel(controls->transform(), "CarControls", {0, 0, 0, 0});
    // The on-foot set starts hidden and the two car sets start shown, so the screen begins in its
    // driving state.
    GameObject* playerUI = uikit::Panel(controls->transform(), "PlayerUI", {0, 0, 0, 0}, false);
    out.controls = controls;
    out.carUI = carUI;
    out.carControl = carControl;
    out.playerUI = playerUI;
    // The pedals go under "CarControls" and not "CarUI", so they can be hidden without losing the
    // speed label or the LEAVE and RESPAWN buttons.
    buildPedals(carControl->transform(), input);

    auto* hud = carUI->AddComponent<DriveHud>();
    hud->spawner = c.spawner;
    hud->speedText =
        uikit::Label(carUI->transform(), "Speed", "0 KM/H",
                     {.position = {0, 30}, .size = {300, 70}, .anchor = {0.5f, 0}}, 44);
    // The coin label is the drift scorer's (BuildDriveEffectsHud).
    // Over the road, the sky and white lane lines alike: an outline keeps it readable.
    hud->speedText->outlineWidth = 2;

    // Both buttons hang from the top right corner; their y differs by 70 and each is 60 high,
    // which leaves a gap of 10. RESPAWN here calls ResetCar directly, while the one on the pause
    // panel has to resume the game first.
    uikit::Buttons(carUI->transform(),
                   {{"ExitCar",
                     "LEAVE",
                     {.position = {-40, -100}, .size = {180, 60}, .anchor = {1, 1}},
                     Call(c.spawner, &SelectCar::ExitCar)},
                    {"ResetCar",
                     "RESPAWN",
                     {.position = {-40, -170}, .size = {180, 60}, .anchor = {1, 1}},
                     Call(c.spawner, &SelectCar::ResetCar),
                     uikit::kButtonDark}});
    // The full pause mutes and hides the controls; the light pause only holds the game.
    uikit::Buttons(controls->transform(),
                   {{"pause",
                     "II",
                     {.position = {30, -30}, .size = {80, 70}, .anchor = {0, 1}},
                     Call(c.pause, &pauseMenu::pause),
                     uikit::kButtonDark},
                    {"pauseCar",
                     "HOLD",
                     {.position = {130, -30}, .size = {120, 70}, .anchor = {0, 1}},
                     Call(c.pause, &pauseMenu::pauseCar),
                     uikit::kButtonDark}});
    auto* door = uikit::Button(playerUI->transform(), "GoInCar", "GET IN",
                               {.position = {-40, 220}, .size = {220, 90}, .anchor = {1, 0}},
                               Call(c.spawner, &SelectCar::GoInCar));
    // The button is off on its own account as well as inside a hidden parent: showing "PlayerUI"
    // does not bring it up until "GoInCar" is switched on too.
    door->gameObject().SetActive(false);
    out.door = &door->gameObject();
    auto* far = uikit::Label(playerUI->transform(), "DoorToCarMove", "YOUR CAR IS FAR AWAY",
                             {.position = {0, -100}, .size = {700, 50}, .anchor = {0.5f, 1}}, 30,
                             {1, 0.8f, 0.3f, 1});
    far->outlineWidth = 2;
    far->gameObject().SetActive(false);
    // The handle is to the object, not to its text, so the hint can be switched as a whole.
    out.doorToCarMove = &far->gameObject();
    return out;
}

// A hint on the pause screen that plays while the game stands still: a car
// turning over, as a swipe down in the air turns it.
void FlipHint(engine::Transform& panel) {
    // Sits under the promo square of the pause panel, which covers y 100 to -100: the hint's box
    // covers -115 to -185 and its caption -195 to -235. Moving one of the three means checking the
    // others.
    const Place at{.position = {-420, -150}, .size = {150, 70}};
    // An invisible pivot carries the animation. The body is its child and the wheels are children
    // of the body, so turning the pivot turns the whole car about the middle of its body.
    GameObject* pivot = uikit::PlacedPanel(panel, "FlipHint", {0, 0, 0, 0}, at);
    GameObject* body =
        uikit::PlacedPanel(pivot->transform(), "FlipHintCar", uikit::kButton, {.size = {150, 46}});
    for (float x : {-45.0f, 45.0f})
        uikit::PlacedPanel(body->transform(), "FlipHintWheel", {0.1f, 0.1f, 0.1f, 1},
                           {.position = {x, -26}, .size = {34, 34}});
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "flip";
    clip->length = 1.6f;
    clip->loop = true;
    engine::TransformTrack turn;
    // Five keys, 0.4 s apart, at 0, -90, -180, -270 and -360 degrees. The quarter steps are needed
    // because a rotation of -360 equals one of 0: with only the two end keys the car would not
    // move, and a half turn has no definite shorter way round. The last key matches the first, so
    // the loop has no jump.
    for (int k = 0; k <= 4; ++k)
        turn.keys.push_back(
            {clip->length * float(k) / 4, {}, engine::Quat::Euler(0, 0, -90.0f * float(k))});
    clip->tracks.push_back(turn);
    auto* anim = pivot->AddComponent<engine::Animation>();
    anim->AddClip(clip);
    // The name repeats clip->name from above; renaming the clip means changing both.
    pivot->AddComponent<AnimaPlay>([&](AnimaPlay& a) {
        a.animation = anim;
        a.anim = "flip";
    });
    uikit::Label(panel, "FlipHintText", "SWIPE DOWN IN THE AIR TO FLIP",
                 {.position = {-420, -215}, .size = {400, 40}}, 20);
}

// Builds the panel hidden and returns it with the two buttons that share a place, so that later
// code can swap them. The main buttons form a centred column, RELOAD stands apart in the bottom
// right corner, and the hint and the promo slots fill the sides.
PausePanel BuildPausePanel(engine::Transform& canvas, const DriveControllers& c) {
    PausePanel out;
    GameObject* panel = uikit::Panel(canvas, "PauseUI", uikit::kPanel, false);
    out.panel = panel;
    engine::Transform& p = panel->transform();
    uikit::Label(p, "PauseTitle", "PAUSED",
                 {.position = {0, -90}, .size = {600, 80}, .anchor = {0.5f, 1}}, 56);
    engine::Ref<pauseMenu> pause = c.pause;
    engine::Ref<SelectCar> spawner = c.spawner;
    // Two calls in a fixed order, resume and then reset, which is why this button has a lambda of
    // its own. Both handles are tested first, so a missing one leaves the game paused instead of
    // doing half the work. They are captured by value because `c` is only the caller's reference.
    auto respawn = [pause, spawner] {
        if (!pause || !spawner) return;
        pause->resume();
        spawner->ResetCar();
    };
    const Place column{.size = {320, 74}};
    // Rows are 90 apart and 74 high, so 16 is left between neighbours: y runs 120, 30, -60, -150.
    auto at = [column](float y) {
        Place place = column;
        place.position = {0, y};
        return place;
    };
    // The order of this list matters: entries 1 and 2 are picked out by index below, so a button
    // inserted before them would shift which objects are returned as `respawn` and `menu`.
    auto buttons = uikit::Buttons(
        p, {{"resume", "RESUME", at(120), Call(pause, &pauseMenu::resume)},
            {"Respawn", "RESPAWN", at(30), respawn, uikit::kButtonDark},
            {"Menu", "MENU", at(30), Call(pause, &pauseMenu::Menu), uikit::kButtonDark},
            {"Garage", "GARAGE", at(-60), Call(pause, &pauseMenu::Garage), uikit::kButtonDark},
            {"Restart", "RESTART", at(-150), Call(pause, &pauseMenu::Restart), uikit::kButtonDark},
            {"RestartLevel",
             "RELOAD",
             {.position = {-40, 40}, .size = {180, 56}, .anchor = {1, 0}},
             Call(c.reload, &restart::RestartLevel),
             uikit::kButtonDark}});
    out.respawn = &buttons[1]->gameObject();
    PromoSlot(p, "PromoSquare0", promo::IASAdSize::Square, 0,
              {.position = {-420, 0}, .size = {200, 200}});
    FlipHint(p);
    PromoSlot(p, "PromoTall0", promo::IASAdSize::Tall, 0,
              {.position = {420, 0}, .size = {150, 300}});
    out.menu = &buttons[2]->gameObject();
    // "Menu" lies exactly on "Respawn" at y 30, so one of them has to be off. Code that shows this
    // one must hide the other.
    out.menu->SetActive(false);

    // Lines that only make sense in a car.
    auto* inCarOnly = panel->AddComponent<pauseUI>();
    inCarOnly->select = c.spawner;
    inCarOnly->stuntMode =
        &uikit::Label(p, "StuntMode", "STUNT MODE: RAMPS PAY COINS",
                      {.position = {0, 40}, .size = {700, 40}, .anchor = {0.5f, 0}}, 24,
                      {1, 0.8f, 0.3f, 1})
             ->gameObject();
    inCarOnly->changeControls =
        &uikit::Label(p, "ChangeControls", "CONTROLS: KEYS OR ON-SCREEN PEDALS",
                      {.position = {0, 90}, .size = {700, 36}, .anchor = {0.5f, 0}}, 22)
             ->gameObject();
    return out;
}

// Both screens start hidden. The water tint has an alpha of 0.75, so the drive shows through it,
// while the loading screen is opaque and covers what is behind it. WireDriveWater later adds the
// drowned screen and its effect to `unWater`.
WaterAndLoading BuildWaterAndLoading(engine::Transform& canvas) {
    WaterAndLoading out;
    GameObject* unWater = uikit::Panel(canvas, "UnWater", {0.05f, 0.2f, 0.35f, 0.75f}, false);
    uikit::Label(unWater->transform(), "DrownedText", "SPLASH! BACK TO THE SHORE...",
                 {.size = {900, 80}}, 44);
    GameObject* loading = uikit::Panel(canvas, "LoadingScreen", {0.02f, 0.02f, 0.04f, 1}, false);
    uikit::Label(loading->transform(), "LoadingText", "LOADING...", {.size = {600, 80}}, 48);
    out.unWater = unWater;
    out.loading = loading;
    return out;
}

// Starts hidden. Its "Menu" button goes through MenuINIT, not through Menu as on the pause panel,
// so the two buttons with the same caption are not interchangeable.
RaceCompletePanel BuildRaceCompletePanel(engine::Transform& canvas, const DriveControllers& c) {
    RaceCompletePanel out;
    GameObject* complete = uikit::Panel(canvas, "CompleteRaceUI", uikit::kPanel, false);
    out.panel = complete;
    engine::Transform& p = complete->transform();
    uikit::Label(p, "CompleteTitle", "RACE COMPLETE",
                 {.position = {0, -90}, .size = {700, 80}, .anchor = {0.5f, 1}}, 56);
    // Centres are 220 apart and the buttons 200 wide, which leaves 20 between them.
    uikit::Buttons(p, {{"Next",
                        "NEXT",
                        {.position = {-220, 0}, .size = {200, 74}},
                        Call(c.pause, &pauseMenu::nextLevel)},
                       {"Restart",
                        "RESTART",
                        {.position = {0, 0}, .size = {200, 74}},
                        Call(c.pause, &pauseMenu::Restart),
                        uikit::kButtonDark},
                       {"Menu",
                        "MENU",
                        {.position = {220, 0}, .size = {200, 74}},
                        Call(c.pause, &pauseMenu::MenuINIT),
                        uikit::kButtonDark}});
    return out;
}

}  // namespace scenes
