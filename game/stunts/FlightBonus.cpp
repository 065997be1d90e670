/*
 * Adds points while the car flies and pays them as coins at the landing, or at once when rewind
 * changes the time scale. A landing with 10 points or fewer pays nothing and keeps the score, so
 * canAdd decides between paying and carrying over.
 */
#include "game/stunts/FlightBonus.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/sfxPlay.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/pauseMenu.h"
#include "game/stunts/StuntCoins.h"

float FlightBonus::rewindScale() {
    // Looked up until found, then kept; with no manager the scale counts as 1.
    if (!rewind_) rewind_ = engine::TimeRewindManager::Find(world());
    return rewind_ ? rewind_->Time_Scale : 1.0f;
}

void FlightBonus::Update() {
    if (rewindScale() != 1) {
        // Time runs back or holds: what is worth showing is paid now, the rest dropped.
        if (score > kShownFrom)
            payOut();
        else
            score = 0;
        return;
    }
    if (!car) {
        if (pause && pause->car) car = pause->car;
        return;
    }
    isGrounded = !car->groundedAll;
    if (!isGrounded) {
        // At 10 points a second a 2.5 s flight earns 25.
        score += engine::Time::deltaTime() * speedADD;
        canAdd = score > kShownFrom;
        if (bonusText)
            bonusText->text =
                canAdd ? "FLIGHT BONUS: " + std::to_string(int(std::lround(score))) : "";
        return;
    }
    // payOut clears canAdd, so a landing pays once.
    if (canAdd) payOut();
}

void FlightBonus::payOut() {
    // The fraction is dropped: 12.7 points pay 12 coins.
    int coins = int(score);
    if (bonusText) bonusText->text = "";
    int balance = stuntcoins::Pay(drift.get(), coins);
    engine::Debug::Log("Flight bonus: " + std::to_string(coins) + " coins, balance " +
                       std::to_string(balance));
    if (drift) drift->spawnScore(float(coins));
    if (sfx && addSfx) sfx->play(addSfx);
    lastPayout_ = coins;
    score = 0;
    canAdd = false;
}
