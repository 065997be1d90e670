// The open-world driving scene (2): the generated city, the car spawner on
// "MoveOn", the in-game controller on "PauseMenu", the drift scorer on
// "Drifting", the walking drivers, the cameras and the driving screens.
#include "content/scenes/DriveScene.h"

#include <algorithm>
#include <string>

#include "content/cars/ParkedCar.h"
#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "content/city/ParkedCarSpot.h"
#include "content/scenes/DiscoveryPickups.h"
#include "content/scenes/DriveDistricts.h"
#include "content/scenes/DriveWater.h"
#include "content/scenes/FallenPropClearer.h"
#include "content/scenes/PlayerCarDriver.h"
#include "content/scenes/RaceScene.h"
#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "content/traffic/TrafficScene.h"
#include "content/traffic/WaypointTraffic.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "game/camera/CameraMove.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/sfxPlay.h"
#include "game/drive/CheckCarDrive.h"
#include "game/drive/DesktopDriveKeys.h"
#include "game/drive/DesktopVehicleInput.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/DriveHud.h"
#include "game/drive/LevelStartCar.h"
#include "game/drive/PlayerOrbitCamera.h"
#include "game/drive/PlayerWalker.h"
#include "game/drive/SelectCar.h"
#include "game/drive/WaterPoints.h"
#include "game/drive/WorldEdge.h"
#include "game/drive/carID.h"
#include "game/drive/nitro.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/restart.h"
#include "game/drive/stoptime.h"
#include "game/racing/CarsPositions.h"
#include "game/stunts/ExampleScene.h"
#include "game/stunts/tricks.h"
#include "game/traffic/TrafficLaneManager.h"

using engine::GameObject;

namespace scenes {
namespace {

constexpr int kSpawnPointCount = 6;

void wirePauseMenu(const DriveScene& s) {
    pauseMenu& pause = *s.controllers.pause;
    pause.controlsUI = s.driving.controls;
    pause.pauseUI = s.pausePanel.panel;
    pause.UnWater = s.water.unWater;
    pause.sfx = s.controllers.sfx;
    pause.click = engine::AudioClips::Load("click");
    pause.loadingScreen = s.water.loading;
    pause.allUI = s.driving.controls;
    pause.allUI2 = s.driving.canvas;
    pause.camera = s.cameras.chase;
    pause.completeRaceUI = s.raceComplete.panel;
    pause.respBtn = s.pausePanel.respawn;
    pause.menBtn = s.pausePanel.menu;
    pause.waterPoints = s.services.waterPoints;
    pause.timewindManager = s.services.rewind;
    pause.moveon = s.controllers.spawner;
    pause.refuel = s.refuel.panel;
    s.controllers.reload->pause = s.controllers.pause;
}

void wireSpawner(const DriveScene& s) {
    SelectCar& spawner = *s.controllers.spawner;
    for (int i = 0; i < kSpawnPointCount; ++i)
        spawner.spawnPoses.emplace_back(GameObject::Find("SpawnPos" + std::to_string(i)));
    spawner.aiSpawner = s.services.race;
    spawner.cam = s.cameras.chase;
    spawner.pause = s.controllers.pause;
    spawner.playerControl = s.cameras.playerControl;
    spawner.carControl = s.driving.carControl;
    spawner.man = s.cameras.man;
    spawner.girl = s.cameras.girl;
    spawner.playerUI = s.driving.playerUI;
    spawner.carUI = s.driving.carUI;
    spawner.playerCamera = s.cameras.orbit;
    spawner.carCamera = s.cameras.carCamera;
    spawner.checkCarDrive = s.cameras.doorTrigger;
    spawner.exampleScene = s.cameras.air;
    spawner.tricks = s.controllers.tricks;
    spawner.drift = s.services.drift;
    spawner.doorToCarMove = s.driving.doorToCarMove;
    spawner.refuel = s.refuel.panel;
    // Traffic cars made at the start: enough to meet some in a city this size.
    spawner.AiCount = 240;
    CheckCarDrive& door = *s.cameras.doorTrigger;
    door.DoorBtn = s.driving.door;
    door.moveon = s.controllers.spawner;
}

// Walls close the city all round; past them (and a little slack for a jump
// over one) a car is off the world, as it is below the level's kill height.
void keepInsideTheCity(WorldEdge& edge) {
    constexpr float kSlack = 20;
    const city::WorldEdgeData& walls = city::CityLevel().edge;
    if (walls.maxX <= walls.minX) return;
    edge.minX = walls.minX - kSlack;
    edge.maxX = walls.maxX + kSlack;
    edge.minZ = walls.minZ - kSlack;
    edge.maxZ = walls.maxZ + kSlack;
    edge.killHeight = walls.killHeight;
}

}  // namespace

// Each parked car stands on a root turned -90 degrees about x whose model turns
// back, so entering (x + 90) gives an upright car and leaving (x - 90) puts the
// parked object back as it was.
void MakeParkedCarsDrivable(engine::World& world) {
    std::vector<GameObject*> spots;
    for (GameObject* go : world.AllObjects())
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
            content::ParkCar(*car, &root->transform());
        }
        engine::DestroyImmediate(spot);
    }
}

DriveServices BuildDriveServices() {
    DriveServices out;
    out.drift = GameObject::Create("Drifting")->AddComponent<DriftAmount>();
    out.slowMotion = GameObject::Create("StopTime")->AddComponent<stoptime>();
    // At rest the package's scale is 1 and the slow-motion controller sets the pace.
    out.rewind = GameObject::Create("TimeRewindManager")->AddComponent<engine::TimeRewindManager>();
    GameObject::Create("TrafficLaneManager")->AddComponent<TrafficLaneManager>();
    out.race = GameObject::Create("CarsPositions")->AddComponent<CarsPositions>();
    if (GameObject* exits = GameObject::Find("WaterPoints"))
        out.waterPoints = exits->AddComponent<WaterPoints>();
    return out;
}

DriveCameras BuildDriveCameras() {
    DriveCameras out;
    GameObject* carCamera = BuildCamera("CarCamera", {0, 5, -10}, {0, 0, 0}, true, 62);
    out.carCamera = carCamera;
    out.chase = carCamera->AddComponent<engine::RCC_Camera>();
    // Runs after the rig each frame: the views, the look offset and the pull-in
    // in front of buildings, walls and traffic.
    out.views =
        carCamera->AddComponent<CameraMove>([](CameraMove& views) { views.layerMask |= 1; });
    out.air = carCamera->AddComponent<ExampleScene>();
    GameObject* playerControl = GameObject::Create("PlayerControl");
    out.playerControl = playerControl;
    GameObject* footCamera = BuildCamera("PlayerCamera", {0, 3, -5}, {0, 1, 0}, true, 60);
    footCamera->transform().SetParent(&playerControl->transform(), true);
    out.orbit = footCamera->AddComponent<PlayerOrbitCamera>();
    GameObject* man = BuildWalkingDriver("Man", true, &playerControl->transform());
    GameObject* girl = BuildWalkingDriver("Woman", false, &playerControl->transform());
    for (GameObject* walker : {man, girl}) walker->GetComponent<PlayerWalker>()->view = footCamera;
    out.man = man;
    out.girl = girl;
    // The door trigger goes with the driver of this drive.
    GameObject* doorTrigger =
        GameObject::Create("DoorTrigger", &(Config::isMan ? man : girl)->transform());
    auto* reach = doorTrigger->AddComponent<engine::SphereCollider>();
    reach->isTrigger = true;
    reach->radius = 3.0f;
    reach->center = {0, 1, 0};
    out.doorTrigger = doorTrigger->AddComponent<CheckCarDrive>();
    playerControl->SetActive(false);
    return out;
}

DriveControllers BuildDriveControllers() {
    DriveControllers out;
    GameObject* pauseObject = GameObject::Create("PauseMenu");
    out.sfx = pauseObject->AddComponent<sfxPlay>();
    out.pause = pauseObject->AddComponent<pauseMenu>();
    out.reload = pauseObject->AddComponent<restart>();
    GameObject* spawnerObject = GameObject::Create("MoveOn");
    spawnerObject->AddComponent<nitro>();
    out.spawner = spawnerObject->AddComponent<SelectCar>();
    spawnerObject->AddComponent<LevelStartCar>()->spawner = out.spawner;
    spawnerObject->AddComponent<DesktopDriveKeys>()->spawner = out.spawner;
    out.tricks = spawnerObject->AddComponent<::tricks>();
    out.edge = GameObject::Create("WorldEdge")->AddComponent<WorldEdge>();
    out.edge->spawner = out.spawner;
    return out;
}

void WireDriveScene(engine::World& world, const DriveScene& scene) {
    wirePauseMenu(scene);
    wireSpawner(scene);
    StartAtMapDistrict(world.activeScene().buildIndex, *scene.controllers.spawner);
    WireDriveWater(world, scene);
    WireFuel(scene);
    WireDriveEffects(scene);
}

DriveScene BuildDriveGameplay(engine::World& world) {
    DriveScene s;
    s.services = BuildDriveServices();
    s.cameras = BuildDriveCameras();
    // On-screen and keyboard driving input.
    auto input = std::make_shared<DesktopVehicleInput>();
    auto* mobile = GameObject::Create("MobileInput")->AddComponent<engine::RCC_MobileButtons>();
    mobile->source = input;
    s.controllers = BuildDriveControllers();
    s.driving = BuildDrivingScreen(s.controllers, input);
    s.controlsHud = BuildDriveControlsHud(s, *mobile, input);
    engine::Transform& canvas = s.driving.canvas->transform();
    s.pausePanel = BuildPausePanel(canvas, s.controllers);
    s.water = BuildWaterAndLoading(canvas);
    s.raceComplete = BuildRaceCompletePanel(canvas, s.controllers);
    s.refuel = BuildRefuelScreen(canvas, s.controllers);
    s.intro = BuildIntroPreview(world, s.cameras, s.controllers, s.driving);
    s.extras = BuildDriveExtras(world, s);
    s.effects = BuildDriveEffectsHud(s.services, s.controllers, s.driving);
    s.stunts = BuildStuntsHud(s);
    WireDriveScene(world, s);
    BuildPlayerCarDriver(s);
    return s;
}

void BuildDriveScene(engine::World& world) {
    city::BuildOpenWorld(world);
    ClearFallenProps(world);
    AddDistrictBarriers();
    SetUpDaylight();
    MakeParkedCarsDrivable(world);
    DriveScene s = BuildDriveGameplay(world);
    // A level from the carousel races on one of the city's loops.
    if (Config::multiplayer) BuildCarouselLevel(s, city::CityLevel());
    keepInsideTheCity(*s.controllers.edge);
    PlaceCityExtras(world, s);
    PlaceNitroPickups(city::CityLevel(), s);
    // A race on a loop is no time for a show: discoveries are free ride's.
    if (!Config::multiplayer) PlaceDiscoveryPickups(city::CityLevel(), s);
    // The city's lane traffic: its lanes, traffic cars and junction lights.
    if (auto* lanes = world.FindObjectOfType<TrafficLaneManager>(true))
        traffic::ConfigureLaneTraffic(*lanes, world, city::CityLevel());
    // Cars that come round the city's waypoint loops near the camera; a carousel
    // level (a race, a timed task) has its own opponents on those loops.
    engine::RCC_Camera* chase = s.cameras.chase.get();
    if (chase && !Config::multiplayer)
        traffic::BuildWaypointTraffic(world, city::CityLevel(), &chase->gameObject());
}

}  // namespace scenes
