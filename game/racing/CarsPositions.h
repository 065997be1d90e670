#pragma once
// The race manager of a driving scene. In a level with a task it holds the
// cars for the countdown, ranks the player against the opponents by progress
// along the track, counts the laps, runs the clock of drift and time tasks,
// fails the level when the clock runs out, and at the finish pays the reward,
// keeps the best drift score or time of the scene and opens the next level.
// It also hands the player car's wheels to the drift scorer.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine
class Waypoints_Holder;
class TorviAI;
class playerPosition;
class sfxPlay;
class SelectCar;

class CarsPositions : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::ui::Text>;

    ObjectRef DriftingUI;  // the drift scorer's object
    engine::Ref<Waypoints_Holder> wayholder;
    std::vector<engine::Ref<TorviAI>> cars;  // the opponents
    engine::Ref<playerPosition> playerPos;
    // Ranking scratch, one entry per opponent and the player last.
    std::vector<float> score, place, place2;
    TextRef playerPlaceText;  // "2/5" in races; the clock in drift and time tasks
    bool hasLaps = false;
    TextRef playerLapText;
    float lapOnValue = 0;  // progress at which the second lap begins
    int playerLap = 1;
    float winScore = 0;  // progress at which the player finishes
    float wayChangeDistPlayer = 10;
    bool waitAfterStart = true;            // everyone is held until the countdown ends
    float waitingTime = 4;                 // s of countdown left
    std::array<ObjectRef, 3> preStartIMG;  // "3", "2", "1"
    engine::AudioClipPtr secSfx, goSfx;
    engine::Ref<sfxPlay> sfx;
    bool isRacing = true;
    bool isDrifting = false, isTime = false;
    bool isNetworkFreeRide = false;
    int driftScore = 0;  // the run's drift total, written by the drift scorer
    float timer = 0;     // drift task: time left; time task: time used
    float TimeLimiter = 0;
    ObjectRef FailedUI, AllUI;
    bool failedMap = false, finishedMap = false;
    TextRef scoreText, highscoreText, farmedCreditsText, placeText;
    ObjectRef newHighscoreText;
    bool isNetwork = false;
    engine::Ref<SelectCar> moveon;
    bool waitEnemyNetwork = false;
    int prewait = 0;
    bool playerGO = false;
    bool textureEnemySeted = false;
    ObjectRef netWait;
    engine::Ref<engine::AudioSource> music;
    bool playMusic = false;
    ObjectRef taskRace, taskDrift, taskTime;  // each with a text label
    float driftTask = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void setPlayerValues();
    void setDrift();
    void RaceFinishing();
    void networkGo() { prewait += 1; }
    void failBtns();

    // A race clock as the player reads it, "mm:ss.s", rounded once to tenths of
    // the whole time (59.96 s is 01:00.0).
    static std::string TimeText(float seconds);
    // The drift task's clock, "mm:ss" in whole seconds.
    static std::string CountdownText(float seconds);

private:
    void CheckPlace();
    void checkLaps();
    void waitingStarT();
    void Timing();
    void go();
    void failLevel(float timerValue);
    void holdCars();
    void pay(int amount);
    void finishRace();
    void finishDrift();
    void finishTime();
    void unlockNextLevel(bool passed);

    bool countdownShown_[3] = {false, false, false};
};
