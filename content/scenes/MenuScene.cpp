// The menu-and-garage scene (4, "Garages"): the garage with the display cars
// under the menu camera, and the menu's panels with a button for every handler.
#include <string>

#include "content/scenes/PromoSlots.h"
#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/sfxPlay.h"
#include "game/menus/MainMenu.h"
#include "game/menus/story.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using uikit::Place;

namespace scenes {
namespace {

constexpr int kCarCount = 17;

// The garage: floor, back walls, lights and a turntable for the display cars.
void buildGarage(GameObject* playerObject, MainMenu& menu) {
    auto& rs = engine::RenderSettings::current();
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
    for (int i = 0; i < 4; ++i) {
        auto lamp = engine::CreatePrimitive(engine::PrimitiveType::Cube, "CeilingLamp",
                                            engine::Material::Create({1, 0.95f, 0.8f, 1}));
        lamp->transform().setPosition({-6.0f + i * 4.0f, 6.5f, 3});
        lamp->transform().setLocalScale({2.5f, 0.15f, 0.6f});
    }

    for (int i = 0; i < kCarCount; ++i) {
        GameObject* car = SpawnDisplayCar(i, playerObject->transform());
        menu.playerCar.emplace_back(car);
    }
}

GameObject* panelTitle(GameObject* panel, const std::string& text) {
    uikit::Label(panel->transform(), "Title", text, {{0, -60}, {900, 70}, {0.5f, 1}}, 44);
    return panel;
}

void buildStory(engine::Transform& canvas, MainMenu& menu, engine::Ref<sfxPlay> sfx,
                GameObject* loading) {
    GameObject* panel = uikit::Panel(canvas, "Story", uikit::kPanel, false);
    auto* pages = panel->AddComponent<story>();
    const char* texts[] = {
        "A new city, a borrowed car and one week to make a name on its streets.",
        "Drift through the districts, win the races and buy your way into the garage of "
        "your dreams.",
        "Pick how hard the streets fight back, then take the wheel."};
    for (int i = 0; i < 3; ++i) {
        auto* page = uikit::Label(panel->transform(), "Page" + std::to_string(i + 1), texts[i],
                                  {{0, 80}, {900, 220}}, 34);
        page->gameObject().SetActive(i == 0);
        pages->text.emplace_back(&page->gameObject());
    }
    pages->Story = panel;
    pages->loading = loading;
    pages->sfx = sfx;
    pages->click = engine::AudioClips::Load("click");
    story* s = pages;
    uikit::Button(panel->transform(), "NextPage", "NEXT", {{0, -90}, {260, 70}},
                  [s] { s->NextPage(); });
    MainMenu* m = &menu;
    const char* names[] = {"playEasy", "playNormal", "playHard", "playImpossible"};
    const char* labels[] = {"EASY", "NORMAL", "HARD", "IMPOSSIBLE"};
    void (MainMenu::*handlers[])() = {&MainMenu::playEasy, &MainMenu::playNormal,
                                      &MainMenu::playHard, &MainMenu::playImpossible};
    for (int i = 0; i < 4; ++i) {
        auto h = handlers[i];
        uikit::Button(
            panel->transform(), names[i], labels[i], {{-390.0f + i * 260.0f, -220}, {230, 60}},
            [m, h] { (m->*h)(); }, uikit::kButtonDark);
    }
    menu.story = panel;
}

}  // namespace

void BuildMenuScene(engine::World&) {
    GameObject* controller = GameObject::Create("MainMenu");
    auto* sfx = controller->AddComponent<sfxPlay>();
    auto* menu = controller->AddComponent<MainMenu>();
    menu->sfx = sfx;
    menu->clip = engine::AudioClips::Load("click");
    menu->clickSfx = menu->clip;
    menu->nextWindowSfx = menu->clip;
    menu->startClip = engine::AudioClips::Load("jingle");
    // Free ride is entry 30; the level carousel's cards use the others.
    menu->LevelN = std::vector<int>(31, 0);
    for (int i = 0; i < 30; ++i) menu->LevelN[i] = i % 3;
    menu->LevelN[30] = 0;
    MainMenu* m = menu;

    GameObject* playerObject = GameObject::Create("PlayerCars");
    menu->playerObject = playerObject;
    buildGarage(playerObject, *menu);
    menu->cam1 = BuildCamera("MenuCamera", {5.5f, 2.6f, -7.5f}, {0, 0.7f, 0}, true, 50);
    menu->cam2 = BuildCamera("MapCamera", {0, 40, -40}, {0, 0, 0}, false);
    menu->castomizationCam =
        BuildCamera("CustomizationCamera", {-4, 1.6f, -4}, {0, 0.6f, 0}, false);
    menu->spoilerCam = BuildCamera("SpoilerCamera", {0, 2.2f, 5.5f}, {0, 1, 0}, false);

    GameObject* canvasObject = uikit::Canvas("Canvas");
    engine::Transform& canvas = canvasObject->transform();
    GameObject* menuCanvas = uikit::Panel(canvas, "MenuCanvas", {0, 0, 0, 0});
    menu->menuCanvas = menuCanvas;

    // The main panel.
    GameObject* mainPanel = uikit::Panel(menuCanvas->transform(), "MenuUI", {0, 0, 0, 0});
    menu->menuUI = mainPanel;
    menu->menuUi = mainPanel;
    engine::Transform& mp = mainPanel->transform();
    auto* title = uikit::Label(mp, "GameTitle", "CITY DRIVE", {{48, -36}, {700, 90}, {0, 1}}, 64,
                               uikit::kText, engine::TextAnchor::MiddleLeft);
    title->fontStyle = engine::FontStyle::Bold;
    uikit::Label(mp, "Subtitle", "open world street driving", {{52, -124}, {600, 40}, {0, 1}}, 24,
                 {0.9f, 0.75f, 0.4f, 1}, engine::TextAnchor::MiddleLeft);
    struct Entry {
        const char* name;
        const char* label;
        void (MainMenu::*handler)();
    };
    const Entry left[] = {{"FreeRide", "FREE RIDE", &MainMenu::FreeRide},
                          {"openType", "MAPS", &MainMenu::openType},
                          {"openSelectCar", "GARAGE", &MainMenu::openSelectCar},
                          {"openCastomization", "CUSTOMISE", &MainMenu::openCastomization},
                          {"selectPers", "STORY", &MainMenu::selectPers}};
    for (int i = 0; i < 5; ++i) {
        auto h = left[i].handler;
        uikit::Button(
            mp, left[i].name, left[i].label, {{48, -196.0f - i * 84}, {300, 70}, {0, 1}},
            [m, h] { (m->*h)(); }, i == 0 ? uikit::kButton : uikit::kButtonDark);
    }
    const Entry bottom[] = {{"Credits", "CREDITS", &MainMenu::Credits},
                            {"moregames", "MORE GAMES", &MainMenu::moregames},
                            {"rateGame", "RATE", &MainMenu::rateGame},
                            {"clickStory", "PROLOGUE", &MainMenu::clickStory}};
    for (int i = 0; i < 4; ++i) {
        auto h = bottom[i].handler;
        uikit::Button(
            mp, bottom[i].name, bottom[i].label, {{-40.0f - (3 - i) * 220, 36}, {200, 56}, {1, 0}},
            [m, h] { (m->*h)(); }, uikit::kButtonDark);
    }
    uikit::Button(
        mp, "clickRaceWindow", "RACES", {{-40, -40}, {220, 64}, {1, 1}},
        [m] { m->clickRaceWindow(0); }, uikit::kButtonDark);
    menu->lock1 =
        &uikit::Label(mp, "CarLock", "CAR", {{-40, -112}, {220, 40}, {1, 1}}, 22)->gameObject();
    menu->lock2 = &uikit::Label(mp, "UniqueLock", "#UNIQUE VEHICLE",
                                {{-40, -112}, {260, 40}, {1, 1}}, 22, {1, 0.8f, 0.2f, 1})
                       ->gameObject();
    menu->lock2->SetActive(false);
    using promo::IASAdSize;
    PromoSlot(mp, "PromoSquare0", IASAdSize::Square, 0, {{-40, -176}, {170, 170}, {1, 1}});
    PromoSlot(mp, "PromoSquare1", IASAdSize::Square, 1, {{-230, -176}, {170, 170}, {1, 1}});
    PromoSlot(mp, "PromoTall0", IASAdSize::Tall, 0, {{-40, -366}, {120, 240}, {1, 1}});

    // Car selection (paging and purchase arrive with the garage shop).
    GameObject* selectCar =
        panelTitle(uikit::Panel(canvas, "SelectCar", {0, 0, 0, 0.25f}, false), "GARAGE");
    menu->selectCar = selectCar;
    uikit::Button(selectCar->transform(), "closeSelectCar", "DONE", {{0, 70}, {260, 70}, {0.5f, 0}},
                  [m] { m->closeSelectCar(); });

    // Customisation and spoilers.
    GameObject* custom =
        panelTitle(uikit::Panel(canvas, "Customization", {0, 0, 0, 0.2f}, false), "CUSTOMISE");
    menu->castomization = custom;
    uikit::Button(
        custom->transform(), "openSelectSpoiler", "SPOILERS", {{-160, 70}, {260, 70}, {0.5f, 0}},
        [m] { m->openSelectSpoiler(); }, uikit::kButtonDark);
    uikit::Button(custom->transform(), "closeCastomization", "BACK",
                  {{160, 70}, {260, 70}, {0.5f, 0}}, [m] { m->closeCastomization(); });
    GameObject* spoilers =
        panelTitle(uikit::Panel(canvas, "SpoilerUI", {0, 0, 0, 0.2f}, false), "SPOILERS");
    menu->spoilerUI = spoilers;
    uikit::Button(spoilers->transform(), "closeSelectSpoiler", "BACK",
                  {{0, 70}, {260, 70}, {0.5f, 0}}, [m] { m->closeSelectSpoiler(); });

    // Driver choice, then the story pages.
    GameObject* pers =
        panelTitle(uikit::Panel(canvas, "SelectPers", uikit::kPanel, false), "CHOOSE YOUR DRIVER");
    menu->selectPersUi = pers;
    uikit::Button(pers->transform(), "selectedMan", "HIM", {{-170, 0}, {280, 90}},
                  [m] { m->selectedMan(); });
    uikit::Button(pers->transform(), "selectedWoman", "HER", {{170, 0}, {280, 90}},
                  [m] { m->selectedWoman(); });

    GameObject* loading = uikit::Panel(canvas, "LoadingUI", {0.02f, 0.02f, 0.04f, 1}, false);
    uikit::Label(loading->transform(), "LoadingText", "LOADING...", {{0, 0}, {600, 80}}, 48);
    menu->LoadingUI = loading;
    buildStory(canvas, *menu, sfx, loading);

    // Map choice: the three map buttons, the single-race type and three map sub-panels.
    GameObject* typeMap =
        panelTitle(uikit::Panel(canvas, "TypeMap", uikit::kPanel, false), "CHOOSE A MAP");
    menu->typeMap = typeMap;
    engine::Transform& tm = typeMap->transform();
    uikit::Button(tm, "Play1", "HARBOUR", {{-330, 60}, {280, 80}}, [m] { m->Play1(); });
    uikit::Button(tm, "Play2", "HILLS", {{0, 60}, {280, 80}}, [m] { m->Play2(); });
    uikit::Button(tm, "Play3", "DESERT", {{330, 60}, {280, 80}}, [m] { m->Play3(); });
    for (int i = 0; i < 3; ++i)
        uikit::Button(
            tm, "openChoose" + std::to_string(i), "MAP " + std::to_string(i + 1) + " INFO",
            {{-330.0f + i * 330, -40}, {280, 56}}, [m, i] { m->openChoose(i); },
            uikit::kButtonDark);
    uikit::Button(
        tm, "openTypeSingle", "SINGLE RACE", {{-160, 80}, {280, 64}, {0.5f, 0}},
        [m] { m->openTypeSingle(); }, uikit::kButtonDark);
    uikit::Button(tm, "closeType", "BACK", {{160, 80}, {280, 64}, {0.5f, 0}},
                  [m] { m->closeType(); });
    for (int i = 0; i < 3; ++i) {
        GameObject* info =
            panelTitle(uikit::Panel(canvas, "SelectMap" + std::to_string(i), uikit::kPanel, false),
                       "MAP " + std::to_string(i + 1));
        uikit::Button(info->transform(), "closeChoose", "BACK", {{0, 80}, {260, 64}, {0.5f, 0}},
                      [m] { m->closeChoose(); });
        menu->selectMap.emplace_back(info);
    }
    GameObject* single =
        panelTitle(uikit::Panel(canvas, "TypeSingle", uikit::kPanel, false), "SINGLE RACE");
    menu->TypeSingle = single;
    uikit::Button(single->transform(), "backTypeSingle", "BACK", {{0, 80}, {260, 64}, {0.5f, 0}},
                  [m] { m->backTypeSingle(); });

    // Race windows, the mode choice with the stunt drive, and the pre-game panel.
    GameObject* race =
        panelTitle(uikit::Panel(canvas, "RaceWindow0", uikit::kPanel, false), "RACES");
    menu->raceWindow.emplace_back(race);
    GameObject* choose = uikit::Panel(race->transform(), "ChooseMenu", {0, 0, 0, 0});
    menu->chooseMenu = choose;
    uikit::Button(
        choose->transform(), "openStuntDrive", "STUNT DRIVE", {{0, 40}, {320, 70}},
        [m] { m->openStuntDrive(); }, uikit::kButtonDark);
    GameObject* stunt = uikit::Panel(race->transform(), "StuntDrive", {0, 0, 0, 0}, false);
    menu->stuntDrive = stunt;
    uikit::Label(stunt->transform(), "StuntText", "Ramps, flips and long flights pay in coins.",
                 {{0, 60}, {800, 60}}, 30);
    uikit::Button(stunt->transform(), "closeStuntDrive", "BACK", {{0, -40}, {260, 64}},
                  [m] { m->closeStuntDrive(); });
    uikit::Button(race->transform(), "clickRaceWindowCancel", "CLOSE",
                  {{0, 80}, {260, 64}, {0.5f, 0}}, [m] { m->clickRaceWindowCancel(); });
    GameObject* preGame =
        panelTitle(uikit::Panel(canvas, "PreGameUI", uikit::kPanel, false), "READY?");
    menu->PreGameUI = preGame;
    uikit::Button(preGame->transform(), "Continue", "CONTINUE", {{0, 0}, {300, 80}},
                  [m] { m->Continue(); });

    // Credits.
    GameObject* credits = uikit::Canvas("CreditsCanvas", 1);
    credits->SetActive(false);
    GameObject* creditsPanel = uikit::Panel(credits->transform(), "CreditsPanel", uikit::kPanel);
    panelTitle(creditsPanel, "CREDITS");
    uikit::Label(creditsPanel->transform(), "CreditsText",
                 "citydrive\nEngine, game and city by the citydrive developers\n"
                 "Fonts: DejaVu",
                 {{0, 40}, {900, 240}}, 30);
    uikit::Button(creditsPanel->transform(), "backCredits", "BACK", {{0, 80}, {260, 64}, {0.5f, 0}},
                  [m] { m->backCredits(); });
    menu->creditsCanvas = credits;

    // Consent explanation screen: shown by the consent flow when it needs the player.
    GameObject* adpers = uikit::Canvas("AdpersUI", 5);
    GameObject* adpersPanel = uikit::Panel(adpers->transform(), "AdpersPanel", uikit::kPanel);
    panelTitle(adpersPanel, "YOUR DATA, YOUR CHOICE");
    uikit::Label(adpersPanel->transform(), "AdpersText",
                 "We show adverts to keep the game free. Next you can choose whether they may be "
                 "personalised.",
                 {{0, 40}, {900, 200}}, 30);
    uikit::Button(adpersPanel->transform(), "BTCLICK_AdpersContinue", "CONTINUE",
                  {{0, 100}, {300, 70}, {0.5f, 0}}, [m] { m->BTCLICK_AdpersContinue(); });
    uikit::Button(
        adpersPanel->transform(), "BTCLICK_ClicklockSkip", "SKIP", {{-40, 40}, {150, 50}, {1, 0}},
        [m] { m->BTCLICK_ClicklockSkip(); }, uikit::kButtonDark);
    adpers->SetActive(false);
    menu->AdpersUI = adpers;
}

}  // namespace scenes
