/*
 * Turns reported rotations and air time into points, labels and coins. Report sets a flag and
 * opens a window; checkTrick lets it run out, classify picks one trick from the flags, and award
 * adds the points and shows them. inAir compares the present state with notGrounded to find
 * take-off and landing, and pays the score on landing. A crash empties the score and blocks
 * further tricks until the next landing.
 */
#include "game/stunts/tricks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/drive/ScorePopup.h"
#include "game/drive/SelectCar.h"
#include "game/stunts/StuntCoins.h"
#include "game/stunts/StuntCrash.h"

namespace {
// Trick labels stay a little longer than drift pop-ups: a flight may show several.
constexpr float kLabelLifetime = 2.5f;
}  // namespace

void tricks::SetCar(engine::GameObject* carObject) {
    car = carObject ? carObject->GetComponent<engine::RCC_CarControllerV3>() : nullptr;
    watchCrashes();
}

void tricks::watchCrashes() {
    if (!car) return;
    StuntCrash* sensor = car->GetComponent<StuntCrash>();
    // An existing sensor is reused, so returning to an earlier car does not give it a second one.
    if (!sensor) sensor = car->gameObject().AddComponent<StuntCrash>();
    sensor->scorer = this;
}

float tricks::rewindScale() {
    if (!rewind_) rewind_ = engine::TimeRewindManager::Find(world());
    return rewind_ ? rewind_->Time_Scale : 1.0f;
}

bool tricks::airborne() const {
    // groundedAll is true here while the wheels are off the ground, whatever its name suggests;
    // without a car the answer is false.
    return car && car->groundedAll;
}

void tricks::Update() {
    if (!car && selectcar && selectcar->car) SetCar(&selectcar->car->gameObject());
    if (!car) return;
    inAir();
    checkTrick();
}

void tricks::inAir() {
    if (airborne()) {
        // Cleared at take-off rather than landing, so flightTricks() can still name the last
        // flight's tricks.
        if (!notGrounded) flightTricks_.clear();  // a new flight
        // After a crash the car lies on its roof or side: that is no air time.
        if (!crashed_) inAirTime += engine::Time::deltaTime();
        notGrounded = true;
    } else if (notGrounded) {
        crashed_ = false;
        // Awarded before spawnScore so that its 50 points are paid with this landing: a forward
        // flip and a big jump make 150 points, or 15 coins.
        if (inAirTime > bigJumpTime) spawnBigJump();
        spawnScore();
        notGrounded = false;
        inAirTime = 0;
    }
}

void tricks::spawnScore() {
    if (score <= 0) return;
    engine::Debug::Log("SPAWN SCORE " + std::to_string(score));
    // Whole coins only: 75 points pay 7, and the remainder goes when score is cleared.
    stuntcoins::Pay(drift.get(), score / 10);
    score = 0;
}

void tricks::CrashScore() {
    if (score > 0) engine::Debug::Log("CRASH: " + std::to_string(score) + " trick points lost");
    inAirTime = 0;
    score = 0;
    // Set only in flight; a crash noted on the ground would otherwise block the whole next flight.
    crashed_ = notGrounded;
}

void tricks::checkTrick() {
    if (rewindScale() != 1 || !airborne() || crashed_) {
        // On the ground (or while time runs back, or tumbling after a crash)
        // reports never count, and a window still open at landing is lost.
        determinateStunt = false;
        clearFlags();
        determinateTime = kWindow;
        return;
    }
    if (!determinateStunt) return;
    // A flip and a barrel reported 0.2 s apart share one window and score 300 together, instead of
    // 100 and 75.
    if (determinateTime > 0) determinateTime -= engine::Time::deltaTime();
    if (determinateTime <= 0) {
        determinateStunt = false;
        determinateTime = kWindow;
        classify();
        clearFlags();
    }
}

void tricks::classify() {
    // Combinations are tested before single tricks, or the flip alone would match first and the
    // barrel would be dropped.
    if (forwardFlip && rightBarrel)
        spawnNightMareFlip();
    else if (forwardFlip && leftBarrel)
        spawnPopFlip();
    else if (backwardFlip && rightBarrel)
        spawnGazelleFlip();
    else if (backwardFlip && leftBarrel)
        spawnDragonFlip();
    else if (forwardFlip)
        spawnFflip();
    else if (backwardFlip)
        spawnBflip();
    else if (leftBarrel)
        spawnLbarrel();
    else if (rightBarrel)
        spawnRbarrel();
}

void tricks::clearFlags() {
    forwardFlip = backwardFlip = rightBarrel = leftBarrel = false;
}

void tricks::Report(bool& flag, const char* logLine) {
    flag = true;
    determinateStunt = true;  // an open window keeps its timer
    engine::Debug::Log(logLine);
}

void tricks::award(const char* name, int points) {
    // Added before the label is made, because the label shows the running total: a flip of 100 and
    // then a spin of 75 shows 175.
    score += points;
    if (!flightTricks_.empty()) flightTricks_ += ", ";
    flightTricks_ += name;
    spawnAddText(name);
}

void tricks::spawnAddText(const std::string& text) {
    if (!addTextStunt || !stuntText) return;
    auto* nameTemplate = addTextStunt->GetComponent<engine::ui::Text>();
    const auto& children = addTextStunt->transform().children();
    auto* pointsTemplate =
        children.empty() ? nullptr : children[0]->gameObject().GetComponent<engine::ui::Text>();
    if (!nameTemplate) return;
    engine::GameObject* label =
        scorepopup::Spawn(*nameTemplate, text, nameTemplate->color, kLabelLifetime);
    // In the placement template's spot and scale, with its font sizes.
    label->transform().SetParent(stuntText->transform().parent(), false);
    label->transform().setLocalScale(stuntText->transform().localScale());
    if (auto* rect = label->GetComponent<engine::ui::RectTransform>()) {
        rect->anchorMin = stuntText->anchorMin;
        rect->anchorMax = stuntText->anchorMax;
        rect->pivot = stuntText->pivot;
        rect->anchoredPosition = stuntText->anchoredPosition;
    }
    if (auto* placed = stuntText->gameObject().GetComponent<engine::ui::Text>())
        label->GetComponent<engine::ui::Text>()->fontSize = placed->fontSize;
    engine::Debug::Log("Trick label: " + text + " " + std::to_string(score));
    // A template without a child text gives a label with the name alone.
    if (!pointsTemplate) return;
    engine::GameObject* points = scorepopup::Spawn(*pointsTemplate, std::to_string(score),
                                                   pointsTemplate->color, kLabelLifetime);
    points->transform().SetParent(&label->transform(), false);
}
