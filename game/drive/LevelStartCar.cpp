/*
 * On start, puts the chosen garage car at the level's start point and hands it to the spawner.
 */
#include "game/drive/LevelStartCar.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/drive/SelectCar.h"
#include "game/drive/carID.h"
#include "game/menus/FitGarageParts.h"

void LevelStartCar::Start() {
    SelectCar* s = spawner.get();
    // Steps aside when the spawner already has a firstCar, so the level does not get a second one.
    if (!Config::multiplayer || !s || s->firstCar || !s->spawnPos) return;
    engine::Transform& at = s->spawnPos->transform();
    engine::Vec3 position = at.position();
    // This one car starts a unit higher: a start point at height 2 places it at 3.
    if (Config::car == Cars::kUnique) position.y += 1;
    engine::GameObject* car = engine::Resources::Instantiate("car" + std::to_string(Config::car),
                                                             position, at.rotation());
    if (!car) {
        engine::Debug::LogError("LevelStartCar: no car resource for car " +
                                std::to_string(Config::car));
        return;
    }
    // A carID that came with the car keeps its values; only a newly added one is filled in.
    if (!car->GetComponent<carID>())
        car->AddComponent<carID>([](carID& id) {
            id.id = Config::car;
            id.isPlayerCar = true;
        });
    FitGarageParts(*car, Config::car);
    car->transform().SetParent(&s->transform(), true);
    // Handed over last, so the spawner receives a car that already has its id, parts and parent.
    s->setPlayerCar(*car);
    engine::Debug::Log("LEVEL " + std::to_string(Config::mapNumber) + " STARTS IN CAR " +
                       std::to_string(Config::car));
}
