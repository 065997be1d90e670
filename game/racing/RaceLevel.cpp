#include "game/racing/RaceLevel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/SelectCar.h"
#include "game/drive/WorldEdge.h"
#include "game/drive/carID.h"
#include "game/racing/CarsPositions.h"
#include "game/racing/TorviAI.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/racing/playerPosition.h"
#include "game/traffic/TrafficLaneManager.h"

using engine::GameObject;

namespace {
// m from the track's line within which a lane of the city's traffic is kept
// empty: the track's road and the lanes across it, and the side roads' last
// stretch, whose waiting cars stand with their noses out in the road.
constexpr float kTrafficClearance = 9;
}  // namespace

void RaceLevel::Awake() {
    if (!race || !track) {
        engine::Debug::LogError("RaceLevel: the level has no race manager or no track");
        return;
    }
    race->wayholder = track;
    if (drift) drift->manager = race;
    placeOpponents();
    placePlayer();
    // The opponents are this level's other side of the start: ready from the start.
    race->networkGo();
}

void RaceLevel::Start() {
    keepTrafficOffTheTrack();
}

void RaceLevel::keepTrafficOffTheTrack() {
    TrafficLaneManager* lanes = TrafficLaneManager::Instance.get();
    if (!lanes || !track) return;
    std::vector<engine::Vec3> line;
    for (int i = 0; i <= track->lastIndex(); ++i)
        if (GameObject* point = track->objectAt(i)) line.push_back(point->transform().position());
    int roads = lanes->KeepRouteClear(line, loop, kTrafficClearance);
    engine::Debug::Log("RaceLevel: the traffic keeps off the track (" + std::to_string(roads) +
                       " roads)");
}

void RaceLevel::tuneDriver(TorviAI& driver) const {
    driver.wayHolder = track;
    if (engine::GameObject* edge = engine::GameObject::Find("WorldEdge"))
        driver.worldEdge = edge->GetComponent<WorldEdge>();
    driver.loopMove = loop;
    if (tuneOpponent) tuneOpponent(driver);
}

void RaceLevel::placeOpponents() {
    race->cars.clear();
    for (std::size_t i = 0; i < opponentSlots.size() && i < Config::aiCarsIds.size(); ++i) {
        std::string resource = "car" + std::to_string(Config::aiCarsIds[i]);
        const GridSlot& slot = opponentSlots[i];
        GameObject* car = engine::Resources::Instantiate(resource, slot.position, slot.rotation);
        if (!car) {
            engine::Debug::LogError("RaceLevel: no car resource " + resource + " for opponent " +
                                    std::to_string(i + 1));
            continue;
        }
        car->setName("Opponent " + std::to_string(i + 1));
        race->cars.emplace_back(car->AddComponent<TorviAI>([this](TorviAI& d) { tuneDriver(d); }));
    }
}

void RaceLevel::placePlayer() {
    std::string resource = "car" + std::to_string(Config::car);
    GameObject* car =
        engine::Resources::Instantiate(resource, playerSlot.position, playerSlot.rotation);
    if (!car) {
        engine::Debug::LogError("RaceLevel: no car resource " + resource + " for the player");
        return;
    }
    playerCar = car;
    // The own car, as the spawner makes it: the door trigger knows it by its carID.
    if (!car->GetComponent<carID>())
        car->AddComponent<carID>([](carID& id) {
            id.id = Config::car;
            id.isPlayerCar = true;
        });
    car->AddComponent<playerPosition>([this](playerPosition& p) { p.loopMove = loop; });
    if (spawner)
        spawner->setPlayerCar(*car);
    else
        engine::Debug::LogError("RaceLevel: no car spawner to hand the player's car to");
    race->setDrift();
}

void RaceLevel::Update() {
    if (!playerCar) return;
    // The race lets go of the car at "go"; a computer driver keeps it out of the
    // player's hands, and stops with the tracker at the finish.
    if (auto* driver = playerCar->GetComponent<TorviAI>()) {
        if (auto* car = playerCar->GetComponent<engine::RCC_CarControllerV3>())
            car->AIController = true;
        auto* tracker = playerCar->GetComponent<playerPosition>();
        if (tracker && tracker->finishedRace && !driver->goCarStop) {
            driver->moveWays = false;
            driver->goCarStop = true;
        }
    }
#ifndef NDEBUG
    if (!engine::Input::GetKeyDown(kComputerDriverKey)) return;
    if (playerCar->GetComponent<TorviAI>()) {
        GiveBackTheWheel();
    } else if (TakeThePlayersWheel()) {
        engine::Debug::Log("RaceLevel: the computer drives the player's car");
    }
#endif
}

void RaceLevel::GiveBackTheWheel() {
    auto* driver = playerCar ? playerCar->GetComponent<TorviAI>() : nullptr;
    if (!driver) return;
    if (driver->zPoint) engine::Destroy(driver->zPoint.get());
    engine::Destroy(driver);
    // Still held by the race before "go" and after the finish.
    auto* tracker = playerCar->GetComponent<playerPosition>();
    bool held =
        (race && (race->waitAfterStart || race->failedMap)) || (tracker && tracker->finishedRace);
    if (auto* car = playerCar->GetComponent<engine::RCC_CarControllerV3>())
        car->AIController = held;
    engine::Debug::Log("RaceLevel: the player drives again");
}

TorviAI* RaceLevel::TakeThePlayersWheel() {
    if (!playerCar) return nullptr;
    if (auto* existing = playerCar->GetComponent<TorviAI>()) return existing;
    return playerCar->AddComponent<TorviAI>([this](TorviAI& d) {
        tuneDriver(d);
        if (tunePlayerSeat) tunePlayerSeat(d);
        d.randomStats = false;
        d.waitStart = false;
        d.startWait = 0;
    });
}
