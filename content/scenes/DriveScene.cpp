// The open-world driving scene (2): the generated city, the car spawner on
// "MoveOn", the in-game controller on "PauseMenu", the drift scorer on
// "Drifting", the walking drivers, the cameras and the driving screen.
#include <memory>
#include <string>

#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "content/city/ParkedCarSpot.h"
#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiKit.h"
#include "content/traffic/TrafficScene.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "game/core/Config.h"
#include "game/core/sfxPlay.h"
#include "game/drive/CheckCarDrive.h"
#include "game/drive/DesktopDriveKeys.h"
#include "game/drive/DesktopVehicleInput.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/DriveHud.h"
#include "game/drive/DrowInWater.h"
#include "game/drive/ExampleScene.h"
#include "game/drive/PlayerOrbitCamera.h"
#include "game/drive/PlayerWalker.h"
#include "game/drive/SelectCar.h"
#include "game/drive/WaterPoints.h"
#include "game/drive/carID.h"
#include "game/drive/nitro.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/pauseUI.h"
#include "game/drive/restart.h"
#include "game/drive/stoptime.h"
#include "game/drive/tricks.h"
#include "game/drive/valueProgress.h"
#include "game/racing/CarsPositions.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using uikit::Place;

namespace scenes {
namespace {

// The parked cars of the city become drivable: each stands on a root turned
// -90 degrees about x whose model turns back, so entering (x + 90) gives an
// upright car and leaving (x - 90) puts the parked object back as it was.
void makeParkedCarsDrivable() {
    std::vector<GameObject*> spots;
    for (GameObject* go : engine::World::current().AllObjects())
        if (go->GetComponent<city::ParkedCarSpot>()) spots.push_back(go);
    int n = 0;
    for (GameObject* spot : spots) {
        int id = spot->GetComponent<city::ParkedCarSpot>()->carID;
        engine::Vec3 p = spot->transform().position();
        float yaw = spot->transform().eulerAngles().y;
        GameObject* root = GameObject::Create("Parked" + std::to_string(n++));
        root->transform().SetPositionAndRotation({p.x, 0.25f, p.z},
                                                 engine::Quat::Euler(-90, yaw, 0));
        root->AddComponent<carID>([id](carID& c) {
            c.id = id;
            c.isParked = true;
        });
        GameObject* model = GameObject::Create("Model", &root->transform());
        model->transform().setLocalRotation(engine::Quat::Euler(90, 0, 0));
        GameObject* car = engine::Resources::Instantiate("parked" + std::to_string(id));
        if (car) {
            car->transform().SetParent(&model->transform(), false);
            car->transform().setLocalPosition({});
            car->transform().setLocalRotation({});
            car->setTag("Untagged");
            if (auto* body = car->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
            if (auto* controller = car->GetComponent<engine::RCC_CarControllerV3>())
                controller->setEnabled(false);
        }
        engine::World::current().DestroyImmediate(spot);
    }
}

engine::ui::Button* holdButton(engine::Transform& parent, const char* name, const char* label,
                               const Place& place, std::shared_ptr<DesktopVehicleInput> input,
                               std::string_view control) {
    auto* b = uikit::Button(parent, name, label, place, nullptr, uikit::kButtonDark);
    std::string c(control);
    b->onPress.AddListener([input, c] { input->Press(c); });
    b->onRelease.AddListener([input, c] { input->Release(c); });
    return b;
}

}  // namespace

void BuildDriveScene(engine::World& world) {
    city::BuildOpenWorld(world);
    SetUpDaylight();
    makeParkedCarsDrivable();

    // Scene services of the drive.
    GameObject* drifting = GameObject::Create("Drifting");
    auto* drift = drifting->AddComponent<DriftAmount>();
    GameObject* slowMotion = GameObject::Create("StopTime");
    slowMotion->AddComponent<stoptime>();
    GameObject* rewind = GameObject::Create("TimeRewindManager");
    auto* rewindManager = rewind->AddComponent<engine::TimeRewindManager>();
    rewindManager->Time_Scale = 1.25f;
    traffic::BuildLaneTraffic(world, city::CityLevel());
    GameObject* race = GameObject::Create("CarsPositions");
    auto* racing = race->AddComponent<CarsPositions>();
    auto* waterPoints = [] {
        GameObject* exits = GameObject::Find("WaterPoints");
        return exits ? exits->AddComponent<WaterPoints>() : nullptr;
    }();

    // Cameras: the chase camera of the car, and the on-foot orbit camera.
    GameObject* carCamera = BuildCamera("CarCamera", {0, 5, -10}, {0, 0, 0}, true, 62);
    auto* chase = carCamera->AddComponent<RCC_Camera>();
    auto* air = carCamera->AddComponent<ExampleScene>();
    GameObject* playerControl = GameObject::Create("PlayerControl");
    GameObject* footCamera = BuildCamera("PlayerCamera", {0, 3, -5}, {0, 1, 0}, true, 60);
    footCamera->transform().SetParent(&playerControl->transform(), true);
    auto* orbit = footCamera->AddComponent<PlayerOrbitCamera>();
    GameObject* man = BuildWalkingDriver("Man", true, &playerControl->transform());
    GameObject* girl = BuildWalkingDriver("Woman", false, &playerControl->transform());
    for (GameObject* walker : {man, girl}) walker->GetComponent<PlayerWalker>()->view = footCamera;
    // The door trigger goes with the driver of this drive.
    GameObject* doorTrigger =
        GameObject::Create("DoorTrigger", &(Config::isMan ? man : girl)->transform());
    auto* reach = doorTrigger->AddComponent<engine::SphereCollider>();
    reach->isTrigger = true;
    reach->radius = 3.0f;
    reach->center = {0, 1, 0};
    auto* check = doorTrigger->AddComponent<CheckCarDrive>();
    playerControl->SetActive(false);

    // On-screen and keyboard driving input.
    auto input = std::make_shared<DesktopVehicleInput>();
    GameObject::Create("MobileInput")->AddComponent<engine::RCC_MobileButtons>()->source = input;

    // The driving screen.
    GameObject* canvasObject = uikit::Canvas("GameplayCanvas");
    engine::Transform& canvas = canvasObject->transform();
    GameObject* controls = uikit::Panel(canvas, "Controls", {0, 0, 0, 0});
    GameObject* carUI = uikit::Panel(controls->transform(), "CarUI", {0, 0, 0, 0});
    GameObject* carControl = uikit::Panel(controls->transform(), "CarControls", {0, 0, 0, 0});
    GameObject* playerUI = uikit::Panel(controls->transform(), "PlayerUI", {0, 0, 0, 0}, false);
    holdButton(carControl->transform(), "Left", "<", {{40, 40}, {120, 120}, {0, 0}}, input, "left");
    holdButton(carControl->transform(), "Right", ">", {{180, 40}, {120, 120}, {0, 0}}, input,
               "right");
    holdButton(carControl->transform(), "Brake", "BRAKE", {{-200, 40}, {130, 120}, {1, 0}}, input,
               "brake");
    holdButton(carControl->transform(), "Gas", "GAS", {{-40, 40}, {140, 150}, {1, 0}}, input,
               "gas");
    holdButton(carControl->transform(), "Handbrake", "DRIFT", {{-200, 180}, {130, 80}, {1, 0}},
               input, "handbrake");
    auto* hud = carUI->AddComponent<DriveHud>();
    hud->speedText =
        uikit::Label(carUI->transform(), "Speed", "0 KM/H", {{0, 30}, {300, 70}, {0.5f, 0}}, 44);
    hud->coinsText = uikit::Label(canvas, "Coins", "0", {{-40, -30}, {260, 50}, {1, 1}}, 34,
                                  {1, 0.85f, 0.3f, 1}, engine::TextAnchor::MiddleRight);

    GameObject* pauseObject = GameObject::Create("PauseMenu");
    auto* sfx = pauseObject->AddComponent<sfxPlay>();
    auto* pause = pauseObject->AddComponent<pauseMenu>();
    GameObject* spawnerObject = GameObject::Create("MoveOn");
    spawnerObject->AddComponent<nitro>();
    auto* spawner = spawnerObject->AddComponent<SelectCar>();
    spawnerObject->AddComponent<DesktopDriveKeys>()->spawner = spawner;
    spawnerObject->AddComponent<::tricks>();
    hud->spawner = spawner;
    SelectCar* s = spawner;
    pauseMenu* pm = pause;
    uikit::Button(carUI->transform(), "ExitCar", "LEAVE", {{-40, -100}, {180, 60}, {1, 1}},
                  [s] { s->ExitCar(); });
    uikit::Button(
        carUI->transform(), "ResetCar", "RESPAWN", {{-40, -170}, {180, 60}, {1, 1}},
        [s] { s->ResetCar(); }, uikit::kButtonDark);
    uikit::Button(
        controls->transform(), "pause", "II", {{30, -30}, {80, 70}, {0, 1}}, [pm] { pm->pause(); },
        uikit::kButtonDark);
    auto* door = uikit::Button(playerUI->transform(), "GoInCar", "GET IN",
                               {{-40, 220}, {220, 90}, {1, 0}}, [s] { s->GoInCar(); });
    door->gameObject().SetActive(false);
    auto* far = uikit::Label(playerUI->transform(), "DoorToCarMove", "YOUR CAR IS FAR AWAY",
                             {{0, -100}, {700, 50}, {0.5f, 1}}, 30, {1, 0.8f, 0.3f, 1});
    far->gameObject().SetActive(false);

    GameObject* pausePanel = uikit::Panel(canvas, "PauseUI", uikit::kPanel, false);
    uikit::Label(pausePanel->transform(), "PauseTitle", "PAUSED", {{0, -90}, {600, 80}, {0.5f, 1}},
                 56);
    uikit::Button(pausePanel->transform(), "resume", "RESUME", {{0, 120}, {320, 74}},
                  [pm] { pm->resume(); });
    auto* respawn = uikit::Button(
        pausePanel->transform(), "Respawn", "RESPAWN", {{0, 30}, {320, 74}},
        [pm, s] {
            pm->resume();
            s->ResetCar();
        },
        uikit::kButtonDark);
    auto* menuButton = uikit::Button(
        pausePanel->transform(), "Menu", "MENU", {{0, 30}, {320, 74}}, [pm] { pm->Menu(); },
        uikit::kButtonDark);
    menuButton->gameObject().SetActive(false);
    uikit::Button(
        pausePanel->transform(), "Garage", "GARAGE", {{0, -60}, {320, 74}}, [pm] { pm->Garage(); },
        uikit::kButtonDark);
    uikit::Button(
        pausePanel->transform(), "Restart", "RESTART", {{0, -150}, {320, 74}},
        [pm] { pm->Restart(); }, uikit::kButtonDark);
    // Buttons that only make sense in a car.
    auto* inCarOnly = pausePanel->AddComponent<pauseUI>();
    inCarOnly->select = spawner;
    inCarOnly->stuntMode =
        &uikit::Label(pausePanel->transform(), "StuntMode", "STUNT MODE: RAMPS PAY COINS",
                      {{0, 40}, {700, 40}, {0.5f, 0}}, 24, {1, 0.8f, 0.3f, 1})
             ->gameObject();
    inCarOnly->changeControls =
        &uikit::Label(pausePanel->transform(), "ChangeControls",
                      "CONTROLS: KEYS OR ON-SCREEN PEDALS", {{0, 90}, {700, 36}, {0.5f, 0}}, 22)
             ->gameObject();
    auto* reload = pauseObject->AddComponent<restart>();
    uikit::Button(
        pausePanel->transform(), "RestartLevel", "RELOAD", {{-40, 40}, {180, 56}, {1, 0}},
        [reload] { reload->RestartLevel(); }, uikit::kButtonDark);

    GameObject* unWater = uikit::Panel(canvas, "UnWater", {0.05f, 0.2f, 0.35f, 0.75f}, false);
    uikit::Label(unWater->transform(), "DrownedText", "SPLASH! BACK TO THE SHORE...",
                 {{0, 0}, {900, 80}}, 44);
    GameObject* loading = uikit::Panel(canvas, "LoadingScreen", {0.02f, 0.02f, 0.04f, 1}, false);
    uikit::Label(loading->transform(), "LoadingText", "LOADING...", {{0, 0}, {600, 80}}, 48);
    GameObject* complete = uikit::Panel(canvas, "CompleteRaceUI", uikit::kPanel, false);
    uikit::Label(complete->transform(), "CompleteTitle", "RACE COMPLETE",
                 {{0, -90}, {700, 80}, {0.5f, 1}}, 56);
    uikit::Button(complete->transform(), "Next", "NEXT", {{-220, 0}, {200, 74}},
                  [pm] { pm->nextLevel(); });
    uikit::Button(
        complete->transform(), "Restart", "RESTART", {{0, 0}, {200, 74}}, [pm] { pm->Restart(); },
        uikit::kButtonDark);
    uikit::Button(
        complete->transform(), "Menu", "MENU", {{220, 0}, {200, 74}}, [pm] { pm->MenuINIT(); },
        uikit::kButtonDark);

    // Water: every volume tagged "Water" drowns the car or the driver.
    GameObject* drownUI = unWater;
    for (GameObject* water : engine::World::current().FindAllWithTag("Water")) {
        auto* d = water->AddComponent<DrowInWater>();
        d->moveon = spawner;
        d->camPlayer = orbit;
        d->AllUI = controls;
        d->DrownUI = drownUI;
        d->pause = pause;
        if (!pause->drowWwater) pause->drowWwater = d;
    }

    // Wire the in-game controller.
    pause->controlsUI = controls;
    pause->pauseUI = pausePanel;
    pause->UnWater = unWater;
    pause->sfx = sfx;
    pause->click = engine::AudioClips::Load("click");
    pause->loadingScreen = loading;
    pause->allUI = controls;
    pause->allUI2 = canvasObject;
    pause->camera = chase;
    pause->completeRaceUI = complete;
    pause->respBtn = &respawn->gameObject();
    pause->menBtn = &menuButton->gameObject();
    pause->waterPoints = waterPoints;
    pause->timewindManager = rewindManager;
    pause->moveon = spawner;

    // Wire the car spawner.
    for (int i = 0; i < 6; ++i)
        spawner->spawnPoses.emplace_back(GameObject::Find("SpawnPos" + std::to_string(i)));
    spawner->aiSpawner = racing;
    spawner->cam = chase;
    spawner->pause = pause;
    spawner->playerControl = playerControl;
    spawner->carControl = carControl;
    spawner->man = man;
    spawner->girl = girl;
    spawner->playerUI = playerUI;
    spawner->carUI = carUI;
    spawner->playerCamera = orbit;
    spawner->carCamera = carCamera;
    spawner->checkCarDrive = check;
    spawner->exampleScene = air;
    spawner->tricks = spawnerObject->GetComponent<::tricks>();
    spawner->drift = drift;
    spawner->doorToCarMove = &far->gameObject();
    check->DoorBtn = &door->gameObject();
    check->moveon = spawner;
}

}  // namespace scenes
