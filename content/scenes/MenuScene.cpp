// The menu-and-garage scene (4, "Garages"): the garage with the display cars
// under the menu camera, and the menu's panels with a button for every handler.
#include "content/scenes/MenuScene.h"

#include <string>

#include "content/scenes/ConsentScreens.h"
#include "content/scenes/ExitScreen.h"
#include "content/scenes/GarageDriver.h"
#include "content/scenes/PaintScreen.h"
#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ShopScreens.h"
#include "content/scenes/SoundScreens.h"
#include "engine/audio/AudioClips.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "game/consent/PreCloseScreen.h"
#include "game/core/GameConstants.h"
#include "game/core/sfxPlay.h"
#include "game/menus/GarageTurntable.h"
#include "game/menus/ImageSaver.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SelectMap.h"
#include "game/props/ColorAnimations.h"

using engine::GameObject;

namespace scenes {
namespace {

// Height passed to SpawnDisplayCar for each display car. It belongs with the turntable cylinder
// below, centred at y 0.05 with a y scale of 0.1, so change the three numbers together or the cars
// will float or sink.
constexpr float kTurntableTop = 0.1f;

void buildGarageRoom() {
    auto& rs = engine::RenderSettings::current();
    // Resets the shared settings to their defaults before setting four colours, so whatever
    // another scene changed in them does not carry over into the garage.
    rs = {};
    rs.ambientLight = {0.5f, 0.5f, 0.56f, 1};
    rs.skyTopColor = {0.09f, 0.10f, 0.16f, 1};
    rs.skyHorizonColor = {0.22f, 0.22f, 0.30f, 1};
    rs.skyGroundColor = {0.12f, 0.12f, 0.14f, 1};

    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<engine::Light>()->intensity = 1.1f;
    light->transform().setRotation(engine::Quat::Euler(45, -35, 0));

    auto floor = engine::CreatePrimitive(engine::PrimitiveType::Plane, "GarageFloor",
                                         engine::Material::Create({0.23f, 0.24f, 0.27f, 1}));
    floor->transform().setLocalScale({4, 1, 4});
    auto back = engine::CreatePrimitive(engine::PrimitiveType::Cube, "GarageWall",
                                        engine::Material::Create({0.30f, 0.32f, 0.38f, 1}));
    back->transform().setPosition({0, 4, 9});
    back->transform().setLocalScale({30, 8, 0.5f});
    auto turntable = engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "Turntable",
                                             engine::Material::Create({0.85f, 0.52f, 0.08f, 1}));
    turntable->transform().setPosition({0, 0.05f, 0});
    turntable->transform().setLocalScale({6, 0.1f, 6});
    // The lamps stand at x -6, -2, 2 and 6, four apart and symmetric about the turntable. They are
    // plain cubes without a Light component; the lighting set up here is the ambient colour and
    // the one directional light.
    for (int i = 0; i < 4; ++i) {
        auto lamp = engine::CreatePrimitive(engine::PrimitiveType::Cube, "CeilingLamp",
                                            engine::Material::Create({1, 0.95f, 0.8f, 1}));
        lamp->transform().setPosition({-6.0f + i * 4.0f, 6.5f, 3});
        lamp->transform().setLocalScale({2.5f, 0.15f, 0.6f});
    }
}

}  // namespace

MenuController BuildMenuController() {
    MenuController out;
    GameObject* controller = GameObject::Create("MainMenu");
    out.sfx = controller->AddComponent<sfxPlay>();
    out.menu = controller->AddComponent<MainMenu>();
    out.districts = controller->AddComponent<SelectMap>();
    MainMenu& menu = *out.menu;
    menu.sfx = out.sfx;
    // One loaded click clip serves four of the menu's sound fields; only startClip gets a clip of
    // its own.
    menu.clip = engine::AudioClips::Load("click");
    menu.clickSfx = menu.clip;
    menu.nextWindowSfx = menu.clip;
    menu.startClip = engine::AudioClips::Load("jingle");
    menu.changeSfx = menu.clip;
    // Free ride is entry 30; the level carousel's cards use the others.
    menu.LevelN = std::vector<int>(31, 0);
    // The vector has 31 entries because index 30 is written below. The carousel entries repeat 0,
    // 1, 2, so entry 4 holds 1 and entry 29 holds 2.
    for (int i = 0; i < 30; ++i) menu.LevelN[i] = i % 3;
    menu.LevelN[30] = 0;
    return out;
}

Garage BuildGarage() {
    Garage out;
    GameObject* playerObject = GameObject::Create("PlayerCars");
    out.playerObject = playerObject;
    // The room's objects are created without a parent, while the cars go under playerObject. A
    // turn of that group therefore moves the cars and leaves the floor, wall and lamps where they
    // are.
    buildGarageRoom();
    // The showroom's light drifts between neutral, warm and cool, a mood every ten seconds.
    GameObject* mood = GameObject::Create("ShowroomMood");
    auto* grading = mood->AddComponent<engine::ColorGrading>();
    mood->AddComponent<ColorAnimations>([&](ColorAnimations& c) {
        c.colorCorrection = grading;
        c.redPresets = {1, 1.06f, 0.95f};
        c.greenPresets = {1, 1.02f, 0.98f};
        c.bluePresets = {1, 0.94f, 1.07f};
        // Each triple picks a red, a green and a blue preset by index: {1, 1, 1} gives 1.06, 1.02
        // and 0.94, the warm mood, and {2, 2, 2} gives 0.95, 0.98 and 1.07, the cool one. Neutral
        // stands between the two. An index must stay below the length of its preset list.
        c.presetCollect = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 2, 2}};
        c.speedChange = 2.5f;
    });
    // Cars are appended in index order, so playerCar[i] is the display car of car index i. Keep
    // that match when changing the loop.
    for (int i = 0; i < Cars::kCount; ++i)
        out.playerCar.emplace_back(SpawnDisplayCar(i, playerObject->transform(), kTurntableTop));
    out.cam1 = BuildCamera("MenuCamera", {5.5f, 2.6f, -7.5f}, {0, 0.7f, 0}, true, 50);
    out.cam2 = BuildCamera("MapCamera", {0, 40, -40}, {0, 0, 0}, false);
    out.customizationCam = BuildCamera("CustomizationCamera", {-4, 1.6f, -4}, {0, 0.6f, 0}, false);
    out.spoilerCam = BuildCamera("SpoilerCamera", {0, 2.2f, 5.5f}, {0, 1, 0}, false);
    out.wheelCam = BuildCamera("WheelCamera", {-2, 0.6f, -2}, {0, 0.3f, 0}, false, 40);
    // The display car turns on the turntable, and stands still for the close-ups.
    auto* turntable = playerObject->AddComponent<GarageTurntable>();
    // Filled in only after the cameras are built, because the handles in out are empty until then.
    // The customisation camera is not in this list.
    turntable->holdWhileShown = {out.wheelCam, out.spoilerCam};
    return out;
}

// Copies the handles as they are at the time of the call, so each builder that fills a field read
// here must have run already; a panel built later would leave the menu with an empty handle. The
// controller's menu must be set, as it is dereferenced at once. The wheel camera is not passed on
// here: BuildCarEditors receives it with the garage.
void WireMenuScene(const MenuScene& s) {
    MainMenu& menu = *s.controller.menu;
    menu.playerObject = s.garage.playerObject;
    menu.playerCar = s.garage.playerCar;
    menu.cam1 = s.garage.cam1;
    menu.cam2 = s.garage.cam2;
    menu.castomizationCam = s.garage.customizationCam;
    menu.spoilerCam = s.garage.spoilerCam;
    menu.menuCanvas = s.main.menuCanvas;
    // One panel under two names: the play and story buttons hide menuUI, the
    // car selection, driver choice and pre-game panels hide menuUi.
    menu.menuUI = s.main.mainPanel;
    menu.menuUi = s.main.mainPanel;
    menu.lock1 = s.main.lock1;
    menu.lock2 = s.main.lock2;
    menu.selectCar = s.cars.panel;
    menu.check = s.cars.check;
    menu.castomization = s.editors.customization;
    menu.spoilerUI = s.editors.spoilers;
    menu.rimEditor = s.editors.rimEditor;
    menu.spoilerEditor = s.editors.spoilerEditor;
    menu.districtSelection = s.controller.districts;
    menu.selectPersUi = s.story.driverChoice;
    menu.LoadingUI = s.story.loading;
    menu.story = s.story.story;
    menu.typeMap = s.maps.typeMap;
    menu.TypeSingle = s.maps.typeSingle;
    menu.selectMap = s.maps.selectMap;
    menu.raceWindow = s.races.raceWindow;
    menu.chooseMenu = s.races.chooseMenu;
    menu.stuntDrive = s.races.stuntDrive;
    menu.PreGameUI = s.races.preGame;
    menu.creditsCanvas = s.overlays.credits;
    menu.AdpersUI = s.overlays.consent;
}

void BuildMenuScene(engine::World&) {
    MenuScene s;
    // First: the paint controller's one-time store reset comes before anything reads the store.
    engine::Ref<ImageSaver> painting = BuildPaintController();
    // Built before there is a main panel, so its menu field is filled in further down, once s.main
    // exists.
    PreCloseScreen* exitScreen = BuildExitScreen();
    s.controller = BuildMenuController();
    s.garage = BuildGarage();
    s.main = BuildMainPanel(s.controller);
    // The screens built on this transform become siblings of MenuCanvas under the root canvas, so
    // hiding MenuCanvas does not hide them.
    engine::Transform& canvas = s.main.canvas->transform();
    s.cars = BuildCarSelection(canvas, s.controller, s.main, s.garage);
    GarageDriver driver = BuildGarageDriver(s.cars);
    s.editors = BuildCarEditors(canvas, s.controller, s.main, s.garage);
    // Needs the cars and the editors, so it comes after both, although the paint controller itself
    // was made first.
    BuildPaintScreen(*painting, s.controller, s.garage, s.cars, s.editors);
    painting->garageView = {driver.man, driver.woman, driver.shadow};
    s.districts = BuildDistrictSelection(canvas, s.controller, s.main, s.garage);
    s.story = BuildStoryScreens(canvas, s.controller);
    s.maps = BuildMapChoice(canvas, s.controller);
    s.races = BuildRacePanels(canvas, s.controller);
    s.carousel = BuildLevelCarousel(s.races, s.controller, s.garage);
    s.overlays = BuildMenuOverlays(s.controller);
    // Runs once the overlays, the last handles it reads, have been built. The builders called
    // after it add their own screens or extend existing panels, and WireMenuScene reads nothing
    // from them.
    WireMenuScene(s);
    exitScreen->menu = s.main.mainPanel;
    BuildPrivacyOptionsButton(s.main.mainPanel->transform());
    BuildMenuMusic();
    BuildItemShop(canvas, s.controller, s.main);
    BuildLobby(canvas, s.controller, s.main);
    AddHighScoreLabel(s.main.mainPanel->transform());
    AddLoadingPictures(s.story.loading->transform());
}

}  // namespace scenes
