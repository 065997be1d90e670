/*
 * Rewrites the speed and coin texts each frame, skipping a label that is not set.
 */
#include "game/drive/DriveHud.h"

#include <cmath>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Keys.h"
#include "game/drive/SelectCar.h"

void DriveHud::Update() {
    if (speedText) {
        float kmh = 0;
        if (spawner && spawner->currentCar) kmh = std::fabs(spawner->currentCar->speed);
        // Adding 0.5 before the cast rounds to the nearest whole number: 49.6 becomes 50.1 and
        // shows as 50.
        speedText->text = std::to_string(static_cast<int>(kmh + 0.5f)) + " KM/H";
    }
    if (coinsText && engine::PlayerPrefs::HasKey(Keys::coins))
        coinsText->text = std::to_string(engine::PlayerPrefs::GetCount(Keys::coins, 0));
}
