// The customisation panel and its two editors. The rim editor looks at the
// front left wheel of the display car (a close-up camera per car) with the
// model arrows, price and purchase on the left and the colour picker on the
// right; the spoiler editor looks at the tail.
#include <string>

#include "content/cars/CarParts.h"
#include "content/cars/CarSpec.h"
#include "content/scenes/GarageUi.h"
#include "content/scenes/MenuScene.h"
#include "engine/audio/AudioClips.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SelectColor.h"
#include "game/menus/SelectDisc.h"
#include "game/menus/SelectSpoiler.h"
#include "game/menus/WheelCamGarage.h"
#include "game/menus/repaintColor.h"

using engine::GameObject;
using engine::Vec3;
using uikit::Call;
using uikit::Place;

namespace scenes {
namespace {

// Panels in this colour merely group their children, and the display car stays visible through
// them.
constexpr engine::Color kClear{0, 0, 0, 0};

// Places a control from the bottom left corner at a fixed height of 64. The order is x, width, y:
// low(438, 150, 130) is 150 wide and 130 up, while low(48, 260) falls on the default row at 40.
Place low(float x, float width = 200, float y = 40) {
    return {.position = {x, y}, .size = {width, 64}, .anchor = {0, 0}};
}

// A dark plate behind an editor's controls, so they read over the turntable.
void controlsBackdrop(GameObject& controls) {
    // The box spans x 28 to 618 and y 24 to 284. That takes in the BUY button, which ends at x
    // 588, and the model name, which ends at y 260; enlarge it if a control moves past those
    // edges.
    garage::Box(controls.transform(), "Backdrop",
                {.position = {28, 24}, .size = {590, 260}, .anchor = {0, 0}}, uikit::kPanel);
}

// The default rim colours: mostly silver, some cars on graphite, gold or white.
engine::Color defaultRimColor(int car) {
    static const engine::Color palette[] = {
        {0.85f, 0.86f, 0.9f, 1}, {0.3f, 0.31f, 0.34f, 1}, {0.9f, 0.72f, 0.3f, 1}, {1, 1, 1, 1}};
    // The four colours repeat by car index: cars 0, 4 and 8 share the first, and car 5 gets the
    // second (5 % 4 = 1). The index must not be negative.
    return palette[car % 4];
}

// Where the close-ups stand for each display car, worked out from the car as it
// rests on the turntable: beside the front left wheel, and behind the tail.
void placeCloseUps(const Garage& garage, WheelCamGarage& wheel, WheelCamGarage& tail) {
    // An empty car slot still adds a point to each list, so index i in camPos and lookAt matches
    // index i in playerCar.
    for (const ObjectRef& car : garage.playerCar) {
        Vec3 w{0, 0.3f, 0}, mount{0, 1, 0}, out{-1, 0, 0}, fwd{0, 0, 1};
        if (car) {
            engine::Transform& t = car->transform();
            if (engine::Transform* fl = t.Find("CAR_WHEELS/FrontLeft")) w = fl->position();
            if (engine::Transform* s = t.Find("SPOILER")) mount = s->position();
            // Left and forward are taken in the car's own frame and turned to world space, so the
            // cars must already stand in their display pose when this runs. The points are not
            // updated if a car is turned later.
            out = t.TransformDirection({-1, 0, 0});
            fwd = t.forward();
        }
        // With the defaults above, the wheel at (0, 0.3, 0) puts the camera at (-2.3, 0.75, 1.1):
        // out to the left, a little ahead and slightly above the hub.
        wheel.camPos.push_back(w + out * 2.3f + fwd * 1.1f + Vec3{0, 0.45f, 0});
        wheel.lookAt.push_back(w);
        // With the defaults above, the mount at (0, 1, 0) gives a camera at (-1.4, 2.2, -3.6)
        // looking at (0, 1.2, 0), so the tail is seen from behind, above and a little to the left.
        tail.camPos.push_back(mount - fwd * 3.6f + out * 1.4f + Vec3{0, 1.2f, 0});
        tail.lookAt.push_back(mount + Vec3{0, 0.2f, 0});
    }
}

// The picker: the hue and saturation field, the value bar, their markers, the preview.
engine::ui::ColorPicker* buildPicker(engine::Transform& parent, engine::ui::Image*& preview) {
    // The preview goes back through the reference parameter because the caller hands the same
    // image to other components too.
    GameObject* root =
        uikit::PlacedPanel(parent, "ColorPicker", kClear,
                           {.position = {0, -70}, .size = {290, 170}, .anchor = {0.5f, 1}});
    auto* picker = root->AddComponent<engine::ui::ColorPicker>();
    auto raw = [&](const char* name, const Place& place) {
        return uikit::Placed(root->transform(), name, place)->AddComponent<engine::ui::RawImage>();
    };
    picker->field =
        raw("HueSaturation", {.position = {0, 0}, .size = {230, 170}, .anchor = {0, 0.5f}});
    // The field is 230 wide at the left edge and the bar 44 wide at the right, which leaves a gap
    // of 16 in the 290 wide root.
    picker->valueBar = raw("Value", {.position = {0, 0}, .size = {44, 170}, .anchor = {1, 0.5f}});
    // Each marker is a child of the area it marks, so its position is relative to that area.
    picker->fieldMarker =
        garage::Box(picker->field->transform(), "FieldMarker", {.size = {12, 12}}, {1, 1, 1, 1});
    picker->valueMarker =
        garage::Box(picker->valueBar->transform(), "ValueMarker", {.size = {52, 6}}, {1, 1, 1, 1});
    // A child of the surrounding panel rather than of the picker's root, so it can sit at the
    // panel's bottom edge, outside the picker's own rectangle.
    preview =
        garage::Box(parent, "ColorPreview",
                    {.position = {0, 24}, .size = {290, 44}, .anchor = {0.5f, 0}}, {1, 1, 1, 1});
    picker->preview = preview;
    return picker;
}

engine::Ref<SelectDisc> buildRimEditor(engine::Transform& canvas, const MenuController& c,
                                       const MainPanel& main, const Garage& garage,
                                       GameObject* customization, CarEditors& out) {
    // The editor's controls are the panel's first child: opening the editor shows them.
    GameObject* ui = uikit::Panel(canvas, "RimsUI", kClear, false);
    GameObject* controls = uikit::Panel(ui->transform(), "RimControls", kClear, false);
    controlsBackdrop(*controls);
    garage::PanelTitle(*ui, "RIMS");
    out.rims = ui;
    garage::CoinBalance(ui->transform(), main.coins.get());
    // The colour panel hangs on the canvas, beside the rim panel and not inside it. Hiding one
    // does not hide the other, which is why the editor is given both, as wheelsUI and wheelsUI2.
    GameObject* colours = uikit::PlacedPanel(
        canvas, "RimColourUI", uikit::kPanel,
        {.position = {-30, -40}, .size = {330, 330}, .anchor = {1, 0.5f}}, false);
    uikit::Label(colours->transform(), "ColourTitle", "RIM COLOUR",
                 {.position = {0, -10}, .size = {300, 40}, .anchor = {0.5f, 1}}, 26);

    // The editor has an object of its own, so hiding its panels does not deactivate the component.
    GameObject* editorObject = GameObject::Create("SelectDisc");
    auto* editor = editorObject->AddComponent<SelectDisc>();
    engine::Ref<SelectDisc> e = editor;
    engine::Transform& k = controls->transform();
    editor->modelName =
        uikit::Label(k, "RimName", "", {.position = {48, 210}, .size = {500, 50}, .anchor = {0, 0}},
                     40, uikit::kText, engine::TextAnchor::MiddleLeft);
    uikit::Buttons(
        k,
        {{"prevDisc", "<", low(48, 90, 130), Call(e, &SelectDisc::prevDisc), uikit::kButtonDark},
         {"nextDisc", ">", low(148, 90, 130), Call(e, &SelectDisc::nextDisc), uikit::kButtonDark},
         {"saveDisc", "SAVE", low(48, 260), Call(e, &SelectDisc::saveDisc)}});
    GameObject* badge = nullptr;
    // PriceBadge returns the text and sets badge to the object around it. The editor needs both:
    // the text for the amount, the object to show or hide the whole badge.
    editor->priceText = garage::PriceBadge(
        k, "RimPrice", {.position = {258, 124}, .size = {170, 76}, .anchor = {0, 0}}, badge);
    editor->price = badge;
    auto* buy =
        uikit::Button(k, "UnlockDisc", "BUY", low(438, 150, 130), Call(e, &SelectDisc::UnlockDisc));
    editor->unlockButton = &buy->gameObject();
    // The colour the save keeps, beside the save button.
    auto* swatch =
        garage::Box(k, "SavedColour", {.position = {320, 48}, .size = {48, 48}, .anchor = {0, 0}},
                    {1, 1, 1, 1});
    swatch->gameObject().AddComponent<repaintColor>()->img = swatch;

    engine::ui::Image* preview = nullptr;
    engine::ui::ColorPicker* picker = buildPicker(colours->transform(), preview);
    // The colour passed by the event is ignored; the call just tells the editor that the pick has
    // changed. The check skips it if the editor no longer exists.
    picker->onColorChanged.AddListener([e](engine::Color) {
        if (e) e->inputColorPick();
    });
    // This one preview image is shared by SelectColor, the picker and, further down, the editor's
    // colorCube, so a change of its colour is seen through each of them.
    colours->AddComponent<SelectColor>()->cubion = preview;

    editor->menuUI = customization;
    editor->wheelsUI = ui;
    editor->wheelsUI2 = colours;
    editor->menuCam = garage.customizationCam->GetComponent<engine::Camera>();
    editor->wleelCam = garage.wheelCam->GetComponent<engine::Camera>();
    editor->allCars = garage.playerCar;
    // Meshes and names are added in step, so one index finds both for a model.
    for (int i = 0; i < content::kRimModelCount; ++i) {
        editor->diskMeshs.push_back(content::RimMesh(i));
        editor->modelNames.emplace_back(content::RimModelName(i));
    }
    // Sized from the mesh list, so it has to come after the loop. Model 0 is then opened as the
    // free one, which requires at least one rim model.
    editor->openDiscs.assign(editor->diskMeshs.size(), false);
    editor->openDiscs[0] = true;
    editor->discsPrices = garage::RimPrices();
    // These lists go by car, unlike the model lists above: each car starts on rim 0 with its own
    // default colour.
    editor->playerCarDiscs.assign(garage.playerCar.size(), 0);
    for (std::size_t i = 0; i < garage.playerCar.size(); ++i)
        editor->playerCarDiscsColors.push_back(defaultRimColor(int(i)));
    editor->sfx = c.sfx;
    editor->unlockSfx = engine::AudioClips::Load("click");
    editor->changeSfx = editor->unlockSfx;
    editor->menu = c.menu;
    editor->colorCube = preview;
    editor->picker = picker;
    return editor;
}

// Built along the lines of the rim editor, but with no colour to choose: a short note takes the
// place of the colour panel as the editor's second panel.
engine::Ref<SelectSpoiler> buildSpoilerEditor(engine::Transform& canvas, const MenuController& c,
                                              const MainPanel& main, const Garage& garage,
                                              GameObject* customization, CarEditors& out) {
    // The editor's controls are the panel's first child: opening the editor shows them.
    GameObject* ui = uikit::Panel(canvas, "SpoilerUI", kClear, false);
    GameObject* controls = uikit::Panel(ui->transform(), "SpoilerControls", kClear, false);
    controlsBackdrop(*controls);
    garage::PanelTitle(*ui, "SPOILERS");
    out.spoilers = ui;
    garage::CoinBalance(ui->transform(), main.coins.get());
    GameObject* info =
        uikit::PlacedPanel(canvas, "SpoilerInfo", uikit::kPanel,
                           {.position = {-30, 40}, .size = {330, 90}, .anchor = {1, 0}}, false);
    uikit::Label(info->transform(), "SpoilerInfoText", "A spoiler bought once fits every car.",
                 {.size = {310, 80}}, 22);

    GameObject* editorObject = GameObject::Create("SelectSpoiler");
    auto* editor = editorObject->AddComponent<SelectSpoiler>();
    engine::Ref<SelectSpoiler> e = editor;
    engine::Transform& k = controls->transform();
    editor->modelName = uikit::Label(k, "SpoilerName", "",
                                     {.position = {48, 210}, .size = {500, 50}, .anchor = {0, 0}},
                                     40, uikit::kText, engine::TextAnchor::MiddleLeft);
    // The buttons have the same object names as those in the rim editor, so a search by name alone
    // cannot tell the two editors apart.
    uikit::Buttons(k, {{"prevDisc", "<", low(48, 90, 130), Call(e, &SelectSpoiler::prevDisc),
                        uikit::kButtonDark},
                       {"nextDisc", ">", low(148, 90, 130), Call(e, &SelectSpoiler::nextDisc),
                        uikit::kButtonDark},
                       {"saveDisc", "SAVE", low(48, 260), Call(e, &SelectSpoiler::saveDisc)}});
    GameObject* badge = nullptr;
    editor->priceText = garage::PriceBadge(
        k, "SpoilerPrice", {.position = {258, 124}, .size = {170, 76}, .anchor = {0, 0}}, badge);
    editor->price = badge;
    auto* buy = uikit::Button(k, "UnlockDisc", "BUY", low(438, 150, 130),
                              Call(e, &SelectSpoiler::UnlockDisc));
    editor->unlockButton = &buy->gameObject();

    editor->menuUI = customization;
    editor->spoilersUI = ui;
    editor->spoilersUI2 = info;
    editor->menuCam = garage.customizationCam->GetComponent<engine::Camera>();
    editor->spoilerCam = garage.spoilerCam->GetComponent<engine::Camera>();
    editor->allCars = garage.playerCar;
    // The mesh, its name and its owned flag share one index, so the order of the models must stay
    // the same across these lists.
    for (int i = 0; i < content::kSpoilerModelCount; ++i) {
        editor->spoilerMeshes.push_back(content::SpoilerMesh(i));
        editor->modelNames.emplace_back(content::SpoilerModelName(i));
    }
    editor->openSpoilers.assign(editor->spoilerMeshes.size(), false);
    // Model 0 needs no purchase; this write relies on there being at least one spoiler model.
    editor->openSpoilers[0] = true;
    editor->spoilerPrices = garage::SpoilerPrices();
    // Ownership is kept per model, but the choice is kept per car, so a spoiler bought once can be
    // fitted to several cars while each keeps its own selection.
    editor->playerCarSpoilers.assign(garage.playerCar.size(), 0);
    editor->sfx = c.sfx;
    editor->unlockSfx = engine::AudioClips::Load("click");
    editor->changeSfx = editor->unlockSfx;
    editor->menu = c.menu;
    return editor;
}

}  // namespace

// The customisation panel is made first because both editors store it. The editors follow, since
// the buttons that open them need their references, and the close-up cameras come last.
CarEditors BuildCarEditors(engine::Transform& canvas, const MenuController& c,
                           const MainPanel& main, const Garage& garage) {
    CarEditors out;
    const auto& m = c.menu;
    GameObject* custom = garage::TitledPanel(canvas, "Customization", "CUSTOMISE", {0, 0, 0, 0.2f});
    out.customization = custom;
    garage::CoinBalance(custom->transform(), main.coins.get());
    // Besides returning its editor, each builder records its panel in out, here as out.rims and
    // below as out.spoilers.
    out.rimEditor = buildRimEditor(canvas, c, main, garage, custom, out);
    out.spoilerEditor = buildSpoilerEditor(canvas, c, main, garage, custom, out);
    // Buttons 240 wide at x -270, 0 and 270 stand 30 apart, centred on the bottom edge.
    auto row = [](float x) -> Place {
        return {.position = {x, 40}, .size = {240, 70}, .anchor = {0.5f, 0}};
    };
    uikit::Buttons(
        custom->transform(),
        {{"openWheels", "RIMS", row(-270), Call(out.rimEditor, &SelectDisc::openWheels)},
         {"openSpoiler", "SPOILERS", row(0), Call(out.spoilerEditor, &SelectSpoiler::openSpoiler)},
         {"closeCastomization", "BACK", row(270), Call(m, &MainMenu::closeCastomization),
          uikit::kButtonDark}});

    // Both close-ups run the same component and differ just in their lists of points, which
    // placeCloseUps fills with one entry per car.
    auto* wheelCam = garage.wheelCam->AddComponent<WheelCamGarage>();
    auto* tailCam = garage.spoilerCam->AddComponent<WheelCamGarage>();
    placeCloseUps(garage, *wheelCam, *tailCam);
    return out;
}

}  // namespace scenes
