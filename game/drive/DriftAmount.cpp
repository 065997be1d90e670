/*
 * Runs the drift as a small state machine over canDrift, canBeDrifting and stopCalculate. Update
 * calls driftingUI before drifting, so display and drain work with the wheel state of the frame
 * before. drifting fills the meter and, at full, adds points to addScore; when the wheels grip
 * again, driftingUI drains the meter and calls bank, which pays addScore out and clears it.
 * failDrift drops the pending points instead, and FinishingRace adds them to the total at once.
 * Without a fourth wheel from SetWheels, Update does nothing.
 */
#include "game/drive/DriftAmount.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_WheelCollider.h"
#include "game/core/Config.h"
#include "game/core/Keys.h"
#include "game/core/sfxPlay.h"
#include "game/drive/LabelPop.h"
#include "game/drive/ScorePopup.h"
#include "game/drive/nitro.h"
#include "game/racing/CarsPositions.h"

namespace {
constexpr float kMeterFull = 100;
constexpr float kMeterSpin = -500;  // degrees a second while full
constexpr float kPointsPerNitroTank = 5000;

int truncated(float value) {
    return static_cast<int>(value);
}

// One rung of the ladder: past `above` points, a label reading `from` takes the
// multiplier to `multiplier` and, unless the level is already higher, the
// label to the next level.
struct Rung {
    int above;
    const char* from;
    int multiplier;
    const char* to;
};
// climbLadder takes index 4 as the lowest of these rungs, so adding or removing a row means
// changing that index too.
constexpr Rung kRungs[] = {
    {25000, "6X", 7, "7X"}, {10000, "5X", 6, "6X"}, {5000, "4X", 5, "5X"},
    {3000, "3X", 4, "4X"},  {1500, "2X", 3, "3X"},
};
constexpr Rung kFirstRung{500, "1X", 2, "2X"};
}  // namespace

// Scales a base drain of speedAdd / 1.5, which is 100 units a second at the default 150: a full
// meter empties in 1 s at level 1 and in about 0.33 s at level 7.
float DriftAmount::DrainFactor(int level) {
    switch (level) {
        case 2:
            return 1.5f;
        case 3:
            return 1.75f;
        case 4:
            return 2;
        case 5:
            return 2.25f;
        case 6:
            return 2.5f;
        case 7:
            return 3;
        default:
            return 1;
    }
}

void DriftAmount::Awake() {
    // Free ride proper: a carousel level also runs with freeRide set, and
    // there the race manager turns the drift score into coins at the finish.
    if (Config::freeRide && !Config::multiplayer) isFreeRide = true;
    allScore = 0;
    // bank saves allScore as the whole balance, so it has to start from the stored one, or the
    // first drift would overwrite the player's coins.
    if (isFreeRide && engine::PlayerPrefs::HasKey(Keys::coins))
        allScore = engine::PlayerPrefs::GetCount(Keys::coins, 0);
    if (driftCoins) driftCoins->text = std::to_string(allScore);
}

void DriftAmount::SetWheels(engine::GameObject* carObject) {
    // Cleared first, so no wheel of the previous car stays behind when the new one has fewer.
    wheels = {};
    engine::Transform* holder =
        carObject ? carObject->transform().Find("Wheel Colliders") : nullptr;
    if (!holder) return;
    const auto& children = holder->children();
    for (std::size_t i = 0; i < wheels.size() && i < children.size(); ++i)
        wheels[i] = children[i]->gameObject().GetComponent<engine::RCC_WheelCollider>();
}

void DriftAmount::Update() {
    if (!wheels[3]) return;
    driftingUI();
    drifting();
}

void DriftAmount::drifting() {
    float dt = engine::Time::deltaTime();
    for (std::size_t i = 0; i < goDrift.size(); ++i) goDrift[i] = wheels[i] && wheels[i]->drift;
    // The flags count as 0 or 1, so with driftValue at 2 two sliding wheels are enough.
    if (goDrift[0] + goDrift[1] + goDrift[2] + goDrift[3] >= driftValue) {
        if (driftAmount < kMeterFull) {
            driftAmount += dt * speedAdd;
        } else {
            driftAmount = kMeterFull;
            canBeDrifting = true;
            // At the default 500 a second, half a second at full earns 250 points at multiplier 1
            // and 750 at multiplier 3.
            addScore += dt * scoreSpeed * MultimleScore;
            if (addText && addText->gameObject().activeSelf())
                addText->gameObject().SetActive(false);
        }
        // Marks a drift as pending, so driftingUI drains and closes it even if the meter never
        // filled.
        stopCalculate = false;
        canDrift = true;
    } else if (canDrift) {
        canDrift = false;
    }
}

float DriftAmount::rewindScale() {
    if (!rewind_) rewind_ = engine::TimeRewindManager::Find(world());
    return rewind_ ? rewind_->Time_Scale : 1.0f;
}

void DriftAmount::driftingUI() {
    float dt = engine::Time::deltaTime();
    // No drift scores while the rewind package plays back or holds.
    if (rewindScale() != 1) {
        driftAmount = 0;
        if (driftWheel) driftWheel->fillAmount = 0;
    }
    if (gameplayCanvas && driftCanvas && driftCanvas->activeSelf() != gameplayCanvas->activeSelf())
        driftCanvas->SetActive(gameplayCanvas->activeSelf());
    if (!stopCalculate && !canDrift) {
        if (driftAmount > 0) {
            inst = false;
            // Sliding again before the meter is empty resumes the same drift, with its points and
            // level kept.
            driftAmount -= dt * (speedAdd / 1.5f) * DrainFactor(xScore);
        } else {
            bank();
        }
    }
    if (driftCoins) driftCoins->text = std::to_string(allScore);
    if (gameFinished) return;
    // The exact test works because bank, failDrift and the rewind branch set 0 outright; a drain
    // that ends below 0 is banked on the next frame.
    if (driftAmount == 0) {
        if (driftWheel) driftWheel->transform().setLocalRotation({});
        if (driftText) driftText->text = "";
        if (driftXText) driftXText->gameObject().SetActive(false);
        return;
    }
    if (driftWheel) driftWheel->fillAmount = driftAmount / kMeterFull;
    if (!canBeDrifting) return;
    // Puts the ladder 100 points behind the score shown: 2X needs more than 500 here, so 601
    // points. The payout uses addScore and is not reduced.
    earnCoins = truncated(addScore) - 100;
    if (driftAmount >= kMeterFull && driftWheel) {
        engine::Transform& t = driftWheel->transform();
        t.setLocalRotation(t.localRotation() * engine::Quat::Euler(0, 0, dt * kMeterSpin));
    }
    if (driftText) driftText->text = std::to_string(static_cast<long long>(std::lround(addScore)));
    if (driftXText) driftXText->gameObject().SetActive(true);
    climbLadder();
}

// Each rung writes the label the rung above looks for, and that one has run
// already this frame: the ladder climbs at most one level a frame.
void DriftAmount::climbLadder() {
    for (const Rung& rung : kRungs) {
        if (earnCoins <= rung.above || ladderLabel() != rung.from) continue;
        MultimleScore = rung.multiplier;
        if (xScore <= rung.multiplier - 1) {
            xScore = rung.multiplier;
            setLadderLabel(rung.to);
        }
    }
    if (earnCoins > kRungs[4].above) return;
    if (earnCoins > kFirstRung.above) {
        if (ladderLabel() == kFirstRung.from) {
            MultimleScore = kFirstRung.multiplier;
            if (xScore <= 1) {
                xScore = kFirstRung.multiplier;
                setLadderLabel(kFirstRung.to);
            }
        }
    } else if (earnCoins > 0) {
        // Between 101 and 600 points the multiplier is back at 1, whatever the drift before had
        // reached.
        MultimleScore = 1;
        if (xScore == 1) setLadderLabel("1X");
    }
}

std::string DriftAmount::ladderLabel() const {
    // What the label reads is the state itself, so text written to it from elsewhere would move
    // the ladder.
    return driftXText ? driftXText->text : ladder_;
}

void DriftAmount::setLadderLabel(const std::string& text) {
    // climbLadder can ask for the same text frame after frame; returning here keeps the pop to
    // real changes.
    if (ladderLabel() == text) return;
    ladder_ = text;
    if (driftXText) driftXText->text = text;
    if (driftXPop) driftXPop->Play();
}

// Closes the drift and pays it out: total first, then nitro, race manager and pop-up.
void DriftAmount::bank() {
    driftAmount = 0;
    stopCalculate = true;
    canBeDrifting = false;
    int points = truncated(addScore);
    if (isFreeRide) {
        // The fraction is dropped: 1299 points give 129 coins.
        int coins = truncated(addScore / 10);
        allScore += coins;
        engine::PlayerPrefs::SetInt(Keys::coins, allScore);
        xScore = 1;
        if (points > 0)
            engine::Debug::Log("Drift banked: " + std::to_string(points) + " points at " +
                               ladderLabel() + ", " + std::to_string(coins) + " coins, balance " +
                               std::to_string(allScore));
    } else {
        allScore += points;
        if (points > 0)
            engine::Debug::Log("Drift banked: " + std::to_string(points) + " points at " +
                               ladderLabel() + ", drift score " + std::to_string(allScore));
    }
    // A drift of 2500 points hands over 0.5.
    addNitro(addScore / kPointsPerNitroTank);
    if (manager) {
        manager->driftScore = allScore;
    } else if (!missingManagerLogged_) {
        missingManagerLogged_ = true;
        engine::Debug::LogError(
            "DriftAmount: no race manager linked; the drift score goes nowhere");
    }
    // The draining meter clears inst and this block sets it, so one drain brings one pop-up and
    // one sound.
    if (addScore > 0 && !inst) {
        popup(std::to_string(isFreeRide ? points / 10 : points), completeColor);
        if (sfx && addSFX) sfx->play(addSFX);
        inst = true;
    }
    // Cleared last, because the payout, the nitro and the pop-up test above read it.
    addScore = 0;
}

// Ends the drift unpaid: the lost points appear in the fail colour but reach neither allScore nor
// the nitro. With stopCalculate set, driftingUI does not bank afterwards.
void DriftAmount::failDrift() {
    canDrift = false;
    driftAmount = 0;
    stopCalculate = true;
    canBeDrifting = false;
    if (addText) addText->color = failColor;
    int points = truncated(addScore);
    if (points > 0) popup(std::to_string(points), failColor);
    addScore = 0;
    xScore = 1;
}

void DriftAmount::spawnScore(float scoreN) {
    popup(std::to_string(truncated(scoreN)), engine::Color::white());
}

// Counts the running drift without waiting for the meter to drain, then gives the manager the new
// total.
void DriftAmount::FinishingRace() {
    driftAmount = 0;
    stopCalculate = true;
    canBeDrifting = false;
    allScore += truncated(addScore);
    if (manager) manager->driftScore = allScore;
}

void DriftAmount::addNitro(float val) {
    if (nitrous) nitrous->addingNitro = val;
}

void DriftAmount::popup(const std::string& text, engine::Color color) {
    if (!addText) return;
    scorepopup::Spawn(*addText, text, color);
}
