/*
 * Puts the chosen car into the scene, connects it to the systems that follow a car, and switches
 * the player between walking and driving. Awake creates the car and wireCar connects it;
 * startTraffic then runs once, as soon as car is set. firstCar stays the player's own car, while
 * currentCar and car move to whatever is being driven, which handCarTo keeps in step for the other
 * readers. GoInCar relies on CheckCarDrive::PrepareCar to supply the vehicle, and ExitCar ends
 * that with ReturnCar. ResetCar and RespawnOffTheWorld both place cars through setDown.
 */
#include "game/drive/SelectCar.h"

#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureResources.h"
#include "engine/rewind/TimeRewindRecorder.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/drive/CheckCarDrive.h"
#include "game/drive/DriftAmount.h"
#include "game/stunts/ExampleScene.h"
#include "game/drive/PlayerOrbitCamera.h"
#include "game/drive/StopBody.h"
#include "game/drive/carID.h"
#include "game/drive/nitro.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"
#include "game/stunts/tricks.h"
#include "game/drive/valueProgress.h"
#include "game/menus/FitGarageParts.h"
#include "game/racing/CarsPositions.h"
#include "game/racing/playerPosition.h"
#include "game/traffic/TrafficLaneManager.h"

using engine::GameObject;
using engine::Vec3;

namespace {
// Applied once along the forward axis of a car created in Awake; a car handed over through
// setPlayerCar does not get it.
constexpr float kSpawnPush = 990000.0f;
// Added to the height of the target by setDown: a car put back at height 2 starts from 3.1.
constexpr float kRespawnLift = 1.1f;

// The heading of a rotation with the car levelled (x and z angles 0).
engine::Quat levelled(const engine::Transform& t) {
    return engine::Quat::Euler(0, t.eulerAngles().y, 0);
}
}  // namespace

// Chooses the walker first, so that a scene without spawn points still has a driver and a camera
// target. Each early return below leaves firstCar and car as they were.
void SelectCar::Awake() {
    playerSingle = Config::isMan ? man : girl;
    Show(Config::isMan ? girl : man, false);
    if (playerSingle) {
        if (playerCamera) playerCamera->target = playerSingle;
        playerSingle->SetActive(true);
    }
    if (spawnPoses.empty()) {
        engine::Debug::LogError("SelectCar: the scene has no spawn points");
        return;
    }
    int point = Config::mapNumber;
    if (point < 0 || point >= static_cast<int>(spawnPoses.size())) {
        // Next level raises the number without bound; past the last point start at the first.
        engine::Debug::Log("SelectCar: no spawn point " + std::to_string(point) +
                           ", starting at spawn point 0");
        point = 0;
    }
    // Stored before the multiplayer return, because RespawnOffTheWorld needs the spawn point even
    // when no car is created here.
    spawnPos = spawnPoses[point];
    if (Config::multiplayer || !spawnPos) return;

    Vec3 position = spawnPos->transform().position();
    // The unique car is created one unit higher than the others.
    if (Config::car == Cars::kUnique) position.y += 1;
    GameObject* spawned = engine::Resources::Instantiate(
        "car" + std::to_string(Config::car), position, spawnPos->transform().rotation());
    if (!spawned) {
        engine::Debug::LogError("SelectCar: no car resource for car " +
                                std::to_string(Config::car));
        return;
    }
    firstCar = spawned;
    // The own car is drivable like any other: the door trigger knows it by its carID.
    if (!spawned->GetComponent<carID>())
        spawned->AddComponent<carID>([](carID& id) {
            id.id = Config::car;
            id.isPlayerCar = true;
        });
    // The rims and spoiler chosen in the garage.
    FitGarageParts(*spawned, Config::car);
    // Must be set before wireCar, which passes car on to the nitro, the fuel managers and the
    // pause menu. Without a Rigidbody it stays null, and startTraffic then keeps waiting.
    car = spawned->GetComponent<engine::Rigidbody>();
    if (car) car->AddForce(spawned->transform().forward() * kSpawnPush);
    wireCar(*spawned);
    spawned->transform().SetParent(&transform(), true);
}

// Does nothing when the chosen walker is absent or already the driver. Otherwise the new walker
// takes over the camera, the old one's position and rotation, and the door trigger, and only then
// is the old one switched off.
void SelectCar::UseChosenDriver() {
    GameObject* chosen = Config::isMan ? man.get() : girl.get();
    GameObject* previous = playerSingle.get();
    if (!chosen || chosen == previous) return;
    playerSingle = chosen;
    if (playerCamera) playerCamera->target = playerSingle;
    if (previous) {
        chosen->transform().SetPositionAndRotation(previous->transform().position(),
                                                   previous->transform().rotation());
        if (checkCarDrive) {
            // Off and on again, so the trigger's collider joins the new walker's body.
            GameObject& trigger = checkCarDrive->gameObject();
            bool on = trigger.activeSelf();
            trigger.SetActive(false);
            trigger.transform().SetParent(&chosen->transform(), false);
            trigger.SetActive(on);
        }
        previous->SetActive(false);
    }
    chosen->SetActive(true);
}

// Connects a car that has just become the player's own. Expects car to hold this object's
// Rigidbody already, as both Awake and setPlayerCar arrange. Later changes of vehicle go through
// handCarTo instead.
void SelectCar::wireCar(GameObject& carObject) {
    if (Config::freeRide && UseNitro) {
        if (!nitrous) nitrous = GetComponent<nitro>();
        if (nitrous) nitrous->Setup(car.get());
    }
    if (aiSpawner) aiSpawner->playerPos = carObject.GetComponent<playerPosition>();
    if (drift) drift->SetWheels(&carObject);
    // Rewind plays back what this records; the car is driven from the start.
    if (!carObject.GetComponent<engine::TimeRewindRecorder>())
        carObject.AddComponent<engine::TimeRewindRecorder>();
    if (!Cars::IsUnique(Config::car)) loadPainting(carObject);
    // The fuel managers follow the own car unless test mode picks a usable entry of cars, in which
    // case both they and the camera take that one. An index outside the list or an empty entry
    // falls back to carObject.
    engine::Rigidbody* fuelBody = car.get();
    if (test && set >= 0 && set < static_cast<int>(cars.size()) && cars[set]) {
        cars[set]->SetActive(true);
        if (cam) cam->SetPlayerCar(cars[set].get());
        fuelBody = cars[set]->GetComponent<engine::Rigidbody>();
    } else if (cam) {
        cam->SetPlayerCar(&carObject);
    }
    if (fuelManagerCar) fuelManagerCar->rigid = fuelBody;
    if (refuelManager) refuelManager->rigid = fuelBody;
    // Null when the car has no such controller; ResetCar then falls back to firstCar.
    currentCar = carObject.GetComponent<engine::RCC_CarControllerV3>();
    if (pause) {
        pause->car = currentCar;
        pause->carRigid = car;
    }
}

// Makes the given object the own car without pushing or moving it. Setting car also lets the next
// Update start the traffic if it was still waiting for one.
void SelectCar::setPlayerCar(GameObject& carObject) {
    firstCar = &carObject;
    car = carObject.GetComponent<engine::Rigidbody>();
    wireCar(carObject);
}

// Textures the material slot that ids gives for the chosen car, using slot 0 when the car number
// lies outside ids. A car without a renderer at Chassis/body, or without a material in that slot,
// is left untouched.
void SelectCar::loadPainting(GameObject& carObject) {
    engine::Transform* body = carObject.transform().Find("Chassis/body");
    auto* renderer = body ? body->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    int slot =
        Config::car >= 0 && Config::car < static_cast<int>(ids.size()) ? ids[Config::car] : 0;
    engine::TexturePtr texture;
    // The saved flag is checked before the picture is read, so a car that was never painted goes
    // straight to its stock texture without logging an error.
    if (engine::PlayerPrefs::HasKey(Keys::carPaintSaved(Config::car))) {
        auto painted = engine::Texture2D::Create(2, 2);
        auto bytes = engine::PlayerPrefs::GetPicture(
            Keys::carPaint(Config::car), Keys::kPaintCanvasSize, Keys::kPaintCanvasSize);
        if (bytes && painted->LoadImage(*bytes))
            texture = painted;
        else
            engine::Debug::LogError("SelectCar: the saved painting of car " +
                                    std::to_string(Config::car) +
                                    " is not an image; the car keeps its factory paint");
    }
    // Reached both when nothing was saved and when the saved picture failed to load.
    if (!texture) texture = engine::TextureResources::Load("scar" + std::to_string(Config::car));
    if (slot < 0 || slot >= static_cast<int>(renderer->materials.size()) ||
        !renderer->materials[slot])
        return;
    // Cars of one look share their materials: this car's painting goes on its own copy.
    auto own = std::make_shared<engine::Material>(*renderer->materials[slot]);
    own->setMainTexture(texture);
    renderer->materials[slot] = own;
}

void SelectCar::Start() {
    startTraffic();
}

// Called from Start and again from every Update, because the car may arrive later through
// setPlayerCar. The flag is set before the manager is looked up, so a scene without a lane manager
// is tried only once, and the AiCount vehicles are not spawned twice.
void SelectCar::startTraffic() {
    if (trafficSeted || !car) return;
    trafficSeted = true;
    auto* lanes = TrafficLaneManager::Instance.get();
    if (!lanes) return;
    lanes->AddMonitoredTransform(car->transform());
    lanes->SetActiveMap(0);
    for (int i = 0; i < AiCount; ++i) lanes->SpawnRandomTrafficVehicle();
}

// Maintains the on-foot prompt for a distant car and counts down the respawn pause.
void SelectCar::Update() {
    if (playerSingle && firstCar && !inCar) {
        if (doorPlayer && doorPlayer->activeSelf()) {
            Show(doorToCarMove, false);
        } else {
            // The prompt appears only beyond 25 units: at 30 it shows, at exactly 25 it is hidden.
            // While doorPlayer is active it stays hidden at any distance.
            float d = engine::Distance(playerSingle->transform().position(),
                                       firstCar->transform().position());
            Show(doorToCarMove, d > 25.0f);
        }
    }
    startTraffic();
    if (cantReset) {
        waitReset -= engine::Time::deltaTime();
        if (waitReset <= 0) cantReset = false;
    }
}

// Points the shared references at another vehicle, or clears them when carObject is null. The
// camera, the fuel manager and the monitored traffic transform are not covered, so GoInCar sets
// those itself.
void SelectCar::handCarTo(GameObject* carObject) {
    auto* controller = carObject ? carObject->GetComponent<engine::RCC_CarControllerV3>() : nullptr;
    auto* body = carObject ? carObject->GetComponent<engine::Rigidbody>() : nullptr;
    currentCar = controller;
    car = body;
    if (exampleScene) exampleScene->SetCar(carObject);
    if (tricks) tricks->SetCar(carObject);
    if (drift) drift->SetWheels(carObject);
    if (pause) {
        pause->car = controller;
        pause->carRigid = body;
    }
    if (nitrous) nitrous->Setup(body);
}

// Takes the driver into the vehicle the door trigger prepared. When PrepareCar returns null
// nothing has been switched yet, so the player simply stays on foot.
void SelectCar::GoInCar() {
    if (!checkCarDrive) return;
    GameObject* driven = checkCarDrive->PrepareCar();
    if (!driven) return;
    bool own = checkCarDrive->isPlayerCar;
    if (fuelManagerCar) fuelManagerCar->rigid = driven->GetComponent<engine::Rigidbody>();
    inCar = true;
    Show(playerControl, false);
    Show(carControl, true);
    if (cam) {
        cam->SetPlayerCar(driven);
        cam->gameObject().SetActive(true);
    }
    Show(carCamera, true);
    Show(playerUI, false);
    Show(carUI, true);
    // ExitCar only disables the own car's controller, so enabling it again is enough; another
    // vehicle is activated as a whole object.
    if (own) {
        if (auto* c = driven->GetComponent<engine::RCC_CarControllerV3>()) c->setEnabled(true);
    } else {
        driven->SetActive(true);
    }
    engine::Time::setTimeScale(Play::kPace);
    // The old entry is cleared first, so the traffic follows the driven vehicle and no longer the
    // walker.
    if (auto* lanes = TrafficLaneManager::Instance.get()) {
        lanes->ClearMonitoredTransforms();
        lanes->AddMonitoredTransform(driven->transform());
    }
    handCarTo(driven);
    // ExitCar removes the recorder from the own car, so it needs a new one on each entry.
    if (!driven->GetComponent<engine::TimeRewindRecorder>())
        driven->AddComponent<engine::TimeRewindRecorder>();
    if (cam) {
        auto* id = driven->GetComponent<carID>();
        int n = id ? id->id : 0;
        cam->useHoodCameraMode = own;
        // The own car takes defaultPos, which ExitCar stores. Another vehicle takes the entry for
        // its carID from the parked or the ordinary table; without a carID it uses entry 0, and an
        // id beyond the table falls back to defaultPos.
        ThirdPersonView view = defaultPos;
        if (!own) {
            auto& table = checkCarDrive->isParkedCar ? camPosParked : camPos;
            if (n >= 0 && n < static_cast<int>(table.size())) view = table[n];
        }
        cam->TPSHeight = view.height;
        cam->TPSDistance = view.distance;
    }
}

// Reverses GoInCar. The order matters: the camera view is read before the camera is switched off,
// and the driven car is taken from currentCar before handCarTo replaces it.
void SelectCar::ExitCar() {
    if (cam) defaultPos = {.height = cam->TPSHeight, .distance = cam->TPSDistance};
    if (fuelManagerPlayer && playerSingle)
        fuelManagerPlayer->rigid = playerSingle->GetComponent<engine::Rigidbody>();
    inCar = false;
    stoptime::returnStop = true;
    Show(carControl, false);
    GameObject* driven = currentCar ? &currentCar->gameObject() : nullptr;
    bool own = driven == firstCar.get();
    if (currentCar) currentCar->setEnabled(false);
    if (own && driven)
        if (auto* rec = driven->GetComponent<engine::TimeRewindRecorder>()) engine::Destroy(rec);
    if (auto* lanes = TrafficLaneManager::Instance.get()) {
        lanes->ClearMonitoredTransforms();
        if (playerSingle) lanes->AddMonitoredTransform(playerSingle->transform());
    }
    if (cam) cam->gameObject().SetActive(false);
    Show(carCamera, false);
    // Done before ReturnCar, while the driven vehicle still marks the place. The driver stands 1.5
    // units to its left: with the car at x 10 and its right along +x, at x 8.5.
    if (playerSingle && driven) {
        engine::Transform& t = driven->transform();
        playerSingle->transform().SetPositionAndRotation(t.position() - t.right() * 1.5f,
                                                         levelled(t));
    }
    Show(carUI, false);
    if (checkCarDrive) checkCarDrive->ReturnCar();
    // The replacement is gone at the end of this frame: give every reader the own car back.
    if (!own) handCarTo(firstCar.get());
    Show(playerUI, true);
    Show(playerControl, true);
    engine::Time::setTimeScale(Play::kPace);
}

// Brings the walker to the left side of the own car, which is stopped first so that it does not
// roll away from the driver.
void SelectCar::moveToCar() {
    if (!firstCar) return;
    StopBody(*firstCar);
    if (!playerSingle) return;
    engine::Transform& t = firstCar->transform();
    playerSingle->transform().SetPositionAndRotation(t.position() - t.right() * 1.5f, levelled(t));
}

// Brings the own car one unit to the right and one ahead of the walker. The car keeps its own
// heading but loses any tilt, so an overturned car lands upright.
void SelectCar::moveCarToPlayer() {
    if (!firstCar || !playerSingle) return;
    StopBody(*firstCar);
    engine::Transform& p = playerSingle->transform();
    Vec3 pos = p.position() + p.right() * 1.0f + p.forward() * 1.0f;
    firstCar->transform().SetPositionAndRotation(pos, levelled(firstCar->transform()));
}

// Clears both velocities before moving, otherwise the car would carry its old motion to the new
// place. Unlike StopBody, it does not put the body to sleep.
void SelectCar::setDown(GameObject& carObject, Vec3 at, engine::Quat heading) {
    if (auto* body = carObject.GetComponent<engine::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    carObject.transform().SetPositionAndRotation(at + Vec3{0, kRespawnLift, 0}, heading);
}

// Repairs the car outside multiplayer and puts the chosen spoiler mesh back on; with no spoiler
// chosen the present mesh stays.
void SelectCar::dressAfterRespawn(GameObject& carObject) {
    auto* controller = carObject.GetComponent<engine::RCC_CarControllerV3>();
    if (!Config::multiplayer && controller) controller->repairCar();
    if (!Config::currentSpoiler) return;
    if (engine::Transform* spoiler = carObject.transform().FindDeep("SPOILER"))
        if (auto* mf = spoiler->gameObject().GetComponent<engine::MeshFilter>())
            mf->mesh = Config::currentSpoiler;
}

// Picks the waypoint before the car once nWay exceeds 3: at 4 it asks WaypointBefore, at 3 it uses
// the object SPAWNPOS. The result is null without a playerPosition, or when neither place exists,
// so callers must check it.
engine::Transform* SelectCar::raceRespawnPoint(const GameObject& carObject) const {
    auto* tracker = carObject.GetComponent<playerPosition>();
    if (!tracker) return nullptr;
    engine::Transform* target = tracker->nWay > 3 ? tracker->WaypointBefore() : nullptr;
    if (!target)
        if (GameObject* spawn = GameObject::Find("SPAWNPOS")) target = &spawn->transform();
    return target;
}

// Respawns the driven car, or the own car when currentCar is empty. Presses during the pause are
// ignored; the pause lasts 1.5 seconds in free ride and 3 in a race.
void SelectCar::ResetCar() {
    GameObject* carObject = currentCar ? &currentCar->gameObject() : firstCar.get();
    if (!carObject || cantReset) return;
    auto* body = carObject->GetComponent<engine::Rigidbody>();
    engine::Transform& t = carObject->transform();
    if (Config::freeRide) {
        engine::Debug::Log("RESET CAR");
        setDown(*carObject, t.position(), levelled(t));
        dressAfterRespawn(*carObject);
        waitReset = 1.5f;
    } else {
        // Too fast to respawn in a race. Returning here starts no pause, so the button works as
        // soon as the car slows to 14 or less.
        if (body && body->velocity().length() > 14.0f) return;
        if (engine::Transform* target = raceRespawnPoint(*carObject)) {
            // Three outcomes in a race: a respawn point moves the car there, a car without a
            // playerPosition is repaired and set down on the spot, and a tracked car with no point
            // available is only stopped.
            setDown(*carObject, target->position(), levelled(*target));
        } else if (!carObject->GetComponent<playerPosition>()) {
            if (currentCar) currentCar->repairCar();
            setDown(*carObject, t.position(), levelled(t));
        } else if (body) {
            body->setVelocity({});
            body->setAngularVelocity({});
        }
        waitReset = 3.0f;
    }
    cantReset = true;
}

// Unlike ResetCar, this ignores the speed limit and the pause. The walker takes the spawn point's
// full rotation, whereas a car keeps only its heading. With no point to return to, nothing moves.
void SelectCar::RespawnOffTheWorld(GameObject& who) {
    engine::Transform* point = spawnPos ? &spawnPos->transform() : nullptr;
    if (&who == playerSingle.get()) {
        if (!point) return;
        StopBody(who);
        who.transform().SetPositionAndRotation(point->position(), point->rotation());
        engine::Debug::Log("World edge: the driver is back at the spawn point");
        return;
    }
    // A car: where the respawn button would put it in a race, else the spawn point.
    engine::Transform* race = Config::freeRide ? nullptr : raceRespawnPoint(who);
    if (race) point = race;
    if (!point) return;
    setDown(who, point->position(), levelled(*point));
    dressAfterRespawn(who);
    engine::Debug::Log("World edge: " + who.name() + " is back at the " +
                       (race ? "race respawn point" : "spawn point"));
}
