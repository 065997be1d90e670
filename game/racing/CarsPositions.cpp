/*
 * Runs a level from the countdown to the reward. Awake and Start fill the task labels and hold the
 * cars, then Update ranks the cars, checks the lap, runs the countdown and moves the timer. The
 * level ends either in failLevel, when the timer reaches its limit, or in RaceFinishing, which
 * pays, keeps records and unlocks the next level. waitAfterStart holds the timer back until the
 * start, while failedMap and finishedMap keep an ended level from being finished again.
 */
#include "game/racing/CarsPositions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/SelectCar.h"
#include "game/drive/pauseMenu.h"
#include "game/racing/RaceNames.h"
#include "game/racing/TorviAI.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/racing/playerPosition.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Start delays of the opponents by their index, so they leave the grid one by one.
constexpr float kStartDelays[] = {3.5f, 3.0f, 4.0f, 4.25f};
constexpr float kLongestRecord = 1e7f;  // s; a stored best time beyond it is not a time

struct PlaceReward {
    const char* label;
    int coins;
};
constexpr PlaceReward kPlaceRewards[] = {
    {"1st", 500}, {"2nd", 350}, {"3rd", 175}, {"4th", 100}, {"5th", 50}};

// The object's own Text wins; otherwise the first one found below it is taken, inactive children
// included.
engine::ui::Text* labelOf(const engine::Ref<GameObject>& object) {
    if (!object) return nullptr;
    if (auto* t = object->GetComponent<engine::ui::Text>()) return t;
    return object->GetComponentInChildren<engine::ui::Text>(true);
}

void setText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void showLabel(const engine::Ref<engine::ui::Text>& label) {
    if (label) label->gameObject().SetActive(true);
}

void hideBanner() {
    if (auto* ads = AdMob_Manager::instance.get()) ads->HideBannerAd(false);
}

// A widget takes the place of another: its anchors and its position from them.
void moveTo(engine::Transform* widget, engine::Transform* placeOf) {
    if (!widget || !placeOf) return;
    auto* to = widget->gameObject().GetComponent<engine::ui::RectTransform>();
    auto* from = placeOf->gameObject().GetComponent<engine::ui::RectTransform>();
    if (to && from) {
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->anchoredPosition = from->anchoredPosition;
    } else {
        // Anchored placement needs a RectTransform on both sides; without that only the local
        // position is copied.
        widget->setLocalPosition(placeOf->localPosition());
    }
}

// The scene the records are kept for: a carousel level's own scene (a restart
// reloads the open world, and the level's records stay its own), else the current one.
int recordScene() {
    if (Config::multiplayer) return SceneIndex::OfLevel(Config::mapNumber);
    return engine::SceneManager::GetActiveScene().buildIndex;
}

}  // namespace

std::string CarsPositions::TimeText(float seconds) {
    // Rounded once, so minutes and seconds never disagree (59.96 s is 01:00.0, not 00:60.0).
    double tenths = std::nearbyint(std::max(0.0, static_cast<double>(seconds)) * 10.0);
    auto t = static_cast<long long>(tenths);
    char text[32];
    // 83.46 s is 835 tenths: 835 / 600 = 1 minute, 235 / 10 = 23 seconds and 5 tenths, shown as
    // 01:23.5.
    std::snprintf(text, sizeof text, "%02lld:%02lld.%lld", t / 600, (t % 600) / 10, t % 10);
    return text;
}

// Rounds down where TimeText rounds to nearest: 59.9 s shows 00:59, and anything below zero shows
// 00:00.
std::string CarsPositions::CountdownText(float seconds) {
    auto whole = static_cast<long long>(std::floor(std::max(0.0f, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

void CarsPositions::Awake() {
    playMusic = true;
    if (!Config::freeRide) {
        if (auto* t = labelOf(taskTime)) t->text = "BE FASTER THAN ";
        if (auto* t = labelOf(taskDrift)) t->text = "GET        POINTS";
        if (auto* t = labelOf(taskRace)) t->text = "FINISH      PLACE";
    }
    // Cleared here, before Start reads it, so that in this mode Start does not hold the cars and
    // waitingStarT returns at once.
    if (Config::mapMode == 4) waitAfterStart = false;
    if (GameObject* spawner = GameObject::Find(racing::kSpawnerObject))
        moveon = spawner->GetComponent<SelectCar>();
    if (playerPos) setDrift();
}

void CarsPositions::Start() {
    if (!Config::multiplayer && waitAfterStart) {
        if (isRacing)
            for (std::size_t i = 0; i < cars.size(); ++i) {
                if (!cars[i]) continue;
                if (cars[i]->car) cars[i]->car->handbrakeInput = 1;
                // Only the first four opponents get a delay from the table; any further car keeps
                // its own startWait.
                if (i < std::size(kStartDelays)) cars[i]->startWait = kStartDelays[i];
            }
        if (playerPos && playerPos->car) {
            // Takes the car out of the player's hands until go() sets it back to false.
            playerPos->car->AIController = true;
            playerPos->car->handbrakeInput = 1;
        }
    }
    setDrift();
}

void CarsPositions::setDrift() {
    if (!playerPos || !DriftingUI) return;
    // Children 0..3 of the car's "Wheel Colliders".
    if (auto* drift = DriftingUI->GetComponent<DriftAmount>())
        drift->SetWheels(&playerPos->gameObject());
}

// The hold Start applies, without the start delays; setPlayerValues uses it for a player's car
// that is assigned while the wait is still on.
void CarsPositions::holdCars() {
    if (isRacing)
        for (const auto& c : cars)
            if (c && c->car) c->car->handbrakeInput = 1;
    if (playerPos && playerPos->car) {
        playerPos->car->AIController = true;
        playerPos->car->handbrakeInput = 1;
    }
}

void CarsPositions::setPlayerValues() {
    if (!playerPos) return;
    playerPosition& p = *playerPos;
    p.mapManager = this;
    // The mode flags are only ever switched on here, so a flag already set on the player's car
    // stays set. A network level marks the player as timed as well.
    if (isDrifting) p.isDrifting = true;
    if (isTime) p.isTime = true;
    if (isRacing) p.isRacing = true;
    if (isNetwork) p.isTime = true;
    p.WinScore = winScore;
    p.changeDist = wayChangeDistPlayer;
    if (!isNetworkFreeRide) {
        p.wayHolder = wayholder;
        if (wayholder) p.target = wayholder->objectAt(p.nWay);
    }
    if (waitAfterStart) holdCars();
}

// The steps rely on this order and on the playerPos check, since CheckPlace and checkLaps use
// playerPos untested. waitingStarT comes before Timing, so the timer already moves in the frame
// that ends the wait. In multiplayer the countdown stands still until waitEnemyNetwork is set.
void CarsPositions::Update() {
    if (!playerPos) return;
    if (isRacing && !isNetworkFreeRide) CheckPlace();
    checkLaps();
    if (!Config::multiplayer || waitEnemyNetwork) waitingStarT();
    Timing();
}

// Sorts a copy of the scores in descending order and gives each car the index where its score is
// found, plus one. The player sits in the last slot, after the opponents. With opponents at 120
// and 80 and the player at 100, the sorted list is 120, 100, 80 and the HUD shows 2/3.
void CarsPositions::CheckPlace() {
    const std::size_t n = cars.size() + 1;
    score.assign(n, 0);
    place.assign(n, 0);
    place2.assign(n, 0);
    for (std::size_t i = 0; i + 1 < n; ++i)
        // An opponent that is gone ranks behind everyone.
        score[i] = place[i] = cars[i] ? cars[i]->PositionScore : -1e30f;
    // A player who has finished ranks among the finished cars as they do, so an
    // opponent finishing later does not take the place the player finished in.
    score[n - 1] = place[n - 1] =
        playerPos->PositionScore + (playerPos->finishedRace ? TorviAI::kFinishedBonus : 0.0f);
    std::sort(place.begin(), place.end());
    std::reverse(place.begin(), place.end());
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t k = 0; k < n; ++k) {
            // The inner loop runs on after a match, so equal scores share the lower place: 5, 5, 3
            // gives 2, 2, 3.
            if (score[k] != place[j]) continue;
            place2[k] = static_cast<float>(j + 1);
            if (k < n - 1 && cars[k]) cars[k]->position = static_cast<int>(j + 1);
        }
    playerPos->position = place2[n - 1];
    std::string shown =
        std::to_string(static_cast<int>(place2[n - 1])) + "/" + std::to_string(place2.size());
    // Each change of the place on the HUD goes to the log too, for whoever watches a run.
    if (!playerPlaceText || playerPlaceText->text != shown)
        engine::Debug::Log("Race place " + shown);
    setText(playerPlaceText, shown);
}

void CarsPositions::checkLaps() {
    // The lap changes only once the score is above lapOnValue; reaching it exactly is not enough.
    if (isNetworkFreeRide || !hasLaps || playerPos->PositionScore <= lapOnValue) return;
    if (playerLap <= 1) {
        playerLap += 1;
        engine::Debug::Log("Race lap 2/2");
    }
    setText(playerLapText, "2/2");
}

// Called every frame until the start: it counts down first, then releases the cars and clears
// waitAfterStart, which turns it off.
void CarsPositions::waitingStarT() {
    if (!waitAfterStart) return;
    if (waitingTime > 0) {
        if (!textureEnemySeted) {
            Show(netWait, false);
            textureEnemySeted = true;
        }
        waitingTime -= engine::Time::deltaTime();
        for (int i = 0; i < 3; ++i) {
            // Step i fires once, when less than 3 - i seconds remain: at 1.95 s, i = 1 hides the
            // first image, shows the second and logs 2. A long frame that crosses several marks
            // runs them in order and leaves the last image showing.
            if (countdownShown_[i] || waitingTime >= static_cast<float>(3 - i)) continue;
            countdownShown_[i] = true;
            if (i > 0) Show(preStartIMG[i - 1], false);
            Show(preStartIMG[i], true);
            engine::Debug::Log("Race countdown " + std::to_string(3 - i));
            if (!isNetworkFreeRide && sfx) sfx->play(secSfx);
        }
        // Returns even if the time has just run out, so the start itself comes one frame later.
        return;
    }
    if (isRacing)
        for (const auto& c : cars)
            if (c && c->car) c->car->handbrakeInput = 0;
    if (Config::multiplayer) {
        if (!playerGO) {
            // playerGO lets this side add to prewait a single time. Until the count reaches 2,
            // waitAfterStart stays set and this part runs again next frame.
            prewait += 1;
            playerGO = true;
        }
        if (prewait >= 2) {
            if (sfx) sfx->play(goSfx);
            go();
            waitAfterStart = false;
            if (playMusic && music) music->Play();
        }
    } else {
        if (playMusic && music) music->Play();
        go();
        if (!isNetworkFreeRide && sfx) sfx->play(goSfx);
        waitAfterStart = false;
    }
}

void CarsPositions::go() {
    if (playerPos && playerPos->car) {
        playerPos->car->AIController = false;
        playerPos->car->handbrakeInput = 0;
    }
    for (const auto& image : preStartIMG) Show(image, false);
    engine::Debug::Log("Race go");
}

// Drift levels count down to 0 and time levels count up to TimeLimiter; with both flags set, drift
// wins. The label is refreshed during the wait too, so the starting value is visible before the
// start.
void CarsPositions::Timing() {
    if (finishedMap || (!isDrifting && !isTime)) return;
    bool started = !waitAfterStart;
    if (isDrifting) {
        if (started && timer > 0) timer -= engine::Time::deltaTime();
        if (started && timer <= 0) failLevel(0);
        setText(playerPlaceText, CountdownText(timer));
    } else {
        if (started) {
            if (timer < TimeLimiter)
                timer += engine::Time::deltaTime();
            else
                failLevel(TimeLimiter);
        }
        setText(playerPlaceText, TimeText(timer));
    }
}

void CarsPositions::failLevel(float timerValue) {
    // The timer stays at its limit after a failure, so Timing calls this again each frame; only
    // the first call acts.
    if (failedMap) return;
    // Pins the timer to the exact limit, so the last frame's overshoot never reaches the label.
    timer = timerValue;
    hideBanner();
    Show(AllUI, false);
    Show(FailedUI, true);
    if (playerPos && playerPos->car) {
        engine::RCC_CarControllerV3& car = *playerPos->car;
        car.gasInput = 0;
        car.brakeInput = 0;
        car.handbrakeInput = 1;
        // Held out of the player's hands too: a failed level cannot be driven on to a finish.
        car.AIController = true;
    }
    failedMap = true;
    engine::Debug::Log("Level " + std::to_string(Config::mapNumber) + " failed");
}

void CarsPositions::pay(int amount) {
    setText(farmedCreditsText, "+" + std::to_string(amount));
    if (farmedCreditsText) {
        farmedCreditsText->gameObject().SetActive(true);
        if (auto* parent = farmedCreditsText->transform().parent())
            parent->gameObject().SetActive(true);
    }
    std::int64_t coins = PlayerPrefs::GetCount(Keys::coins, 0);
    // Added in 64 bits, so a balance near kIntMax cannot overflow before the clamp. The lower
    // bound matters too, because finishTime passes a negative amount for runs of 751 s or more.
    coins = std::clamp<std::int64_t>(coins + amount, 0, PlayerPrefs::kIntMax);
    PlayerPrefs::SetInt(Keys::coins, static_cast<int>(coins));
    // The driving screen's coin label shows the drift scorer's total, in a level the
    // run's drift points (counted by now): from the reward on it shows the balance,
    // and the scorer, which goes on with its own total, no longer writes it.
    if (auto* drift = DriftingUI ? DriftingUI->GetComponent<DriftAmount>() : nullptr) {
        setText(drift->driftCoins, std::to_string(coins));
        drift->driftCoins = nullptr;
    }
    engine::Debug::Log("Race reward " + std::to_string(amount) + " coins");
}

void CarsPositions::RaceFinishing() {
    hideBanner();
    // A failed level cannot be finished, and a second crossing of the finish pays nothing.
    if (failedMap || finishedMap) return;
    if (isRacing) finishRace();
    if (isDrifting) finishDrift();
    if (isTime) finishTime();
    // Set after the finish steps, this also stops Timing, so the timer keeps the finishing time.
    finishedMap = true;
}

void CarsPositions::finishRace() {
    int p = playerPos ? static_cast<int>(playerPos->position) : 0;
    int reward = 0;
    std::string shown = "place " + std::to_string(p);
    // Place 1 reads entry 0 and pays 500. Place 0 (no player) or a place past 5th pays 0 and
    // leaves the text of placeText as it was.
    if (p >= 1 && p <= static_cast<int>(std::size(kPlaceRewards))) {
        shown = kPlaceRewards[p - 1].label;
        setText(placeText, shown);
        reward = kPlaceRewards[p - 1].coins;
    }
    showLabel(placeText);
    engine::Debug::Log("Race complete: " + shown);
    pay(reward);
    // Only a win opens the next level: 2nd place earns 350 coins but still gets the failed layout.
    if (p != 1) failBtns();
    unlockNextLevel(p == 1);
}

void CarsPositions::finishDrift() {
    if (DriftingUI) {
        // Runs before driftScore is read for the label, the pay and the record, so any points it
        // adds count in all three.
        if (auto* drift = DriftingUI->GetComponent<DriftAmount>()) drift->FinishingRace();
        DriftingUI->SetActive(false);
    }
    setText(scoreText, "Your score: " + std::to_string(driftScore));
    showLabel(scoreText);
    // Whole division: 2345 points pay 234 coins.
    pay(driftScore / 10);
    std::string key = Keys::drift(recordScene());
    // -1 stands for no usable record, so even a first run with 0 points is stored. Equalling the
    // old best is not a new record.
    int best = PlayerPrefs::GetIntInRange(key, 0, PlayerPrefs::kIntMax, -1);
    if (best >= 0 && best >= driftScore) {
        setText(highscoreText, "Highscore: " + std::to_string(best));
        showLabel(highscoreText);
    } else {
        PlayerPrefs::SetInt(key, driftScore);
        Show(newHighscoreText, true);
    }
    // Reaching the task's score exactly is enough.
    bool met = driftTask <= driftScore;
    if (!met) failBtns();
    unlockNextLevel(met);
}

void CarsPositions::finishTime() {
    // Any finish passes here, because a run over the limit has already failed in Timing and
    // RaceFinishing turns it away.
    unlockNextLevel(true);
    setText(scoreText, "Your Time: " + TimeText(timer));
    showLabel(scoreText);
    // Faster runs pay more, a coin for each second under 750: 123.4 s leaves 626.6 and pays 626.
    pay(static_cast<int>(std::trunc(750.0f - timer)));
    std::string key = Keys::time(recordScene());
    float best = PlayerPrefs::GetFloatInRange(key, 0, kLongestRecord, -1);
    // Lower is better here, and an equal time keeps the old record. The last branch handles a
    // level with no stored time, where best is -1.
    if (best >= 0 && best > timer) {
        PlayerPrefs::SetFloat(key, timer);
        Show(newHighscoreText, true);
    } else if (best >= 0) {
        setText(highscoreText, "Highscore: " + TimeText(best));
        showLabel(highscoreText);
    } else {
        Show(newHighscoreText, true);
        PlayerPrefs::SetFloat(key, timer);
    }
}

void CarsPositions::unlockNextLevel(bool passed) {
    // Every level is played from the carousel, so a passed task opens the next card there.
    if (!passed) return;
    PlayerPrefs::SetInt(Keys::levelN(Config::mapNumber), 1);
    engine::Debug::Log("Level " + std::to_string(Config::mapNumber) + " passed");
}

// Gives the race-complete panel the layout of the failed one: Next is hidden and the two remaining
// buttons move to places taken from FailedUI. Without a pause menu or its panel nothing changes.
void CarsPositions::failBtns() {
    pauseMenu* pause = nullptr;
    if (GameObject* pauseObject = GameObject::Find("PauseMenu"))
        pause = pauseObject->GetComponent<pauseMenu>();
    if (!pause || !pause->completeRaceUI) return;
    engine::Transform& panel = pause->completeRaceUI->transform();
    engine::Transform* failed = FailedUI ? &FailedUI->transform() : nullptr;
    if (engine::Transform* next = panel.Find("Next")) next->gameObject().SetActive(false);
    engine::Transform* restart = panel.Find("Restart");
    engine::Transform* menu = panel.Find("Menu");
    engine::Transform* failedMenu = failed ? failed->FindDeep("Menu (1)") : nullptr;
    engine::Transform* failedRespawn = failed ? failed->FindDeep("Respawn (1)") : nullptr;
    // Restart takes the place of "Menu (1)" and Menu that of "Respawn (1)". moveTo skips a pair
    // with either side missing, so that button stays where it is.
    moveTo(restart, failedMenu);
    moveTo(menu, failedRespawn);
}
