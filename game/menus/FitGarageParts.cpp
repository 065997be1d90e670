/*
 * Adds garage rims and a spoiler component to a car, skipping negative indexes and unique cars.
 */
#include "game/menus/FitGarageParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameConstants.h"
#include "game/menus/SelectDisc.h"
#include "game/menus/spoilerCar.h"

void FitGarageParts(engine::GameObject& car, int carIndex) {
    if (carIndex < 0 || Cars::IsUnique(carIndex)) return;
    SelectDisc::DressRims(car);
    // The check keeps a second call from adding another spoilerCar.
    if (engine::Transform* mount = car.transform().Find("SPOILER"))
        if (!mount->gameObject().GetComponent<spoilerCar>())
            mount->gameObject().AddComponent<spoilerCar>();
}
