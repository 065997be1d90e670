/*
 * Activates one randomly picked entry of the list and leaves the others as they are; an empty list
 * does nothing.
 */
#include "game/traffic/RandomCarSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

using engine::GameObject;

void RandomCarSpawn::Start() {
    if (cars.empty()) return;
    if (GameObject* car = cars[std::size_t(engine::Random::Range(0, int(cars.size())))].get())
        car->SetActive(true);
}
