#pragma once
// The drift scorer on the object "Drifting". While enough wheels of the
// player's car slide, a round meter fills; once full, the drift earns points
// at a rate that climbs the "1X".."7X" ladder. When the sliding stops the
// meter drains (faster at higher levels) and, once empty, the drift is
// banked: in free ride a coin for every ten points into the saved "coins",
// in the other modes the points into the run's drift score. It also holds the
// total the coin label shows during the drive.
#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/CoinTotal.h"

namespace engine {
class RCC_WheelCollider;
class TimeRewindManager;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class CarsPositions;
class LabelPop;
class nitro;
class sfxPlay;

class DriftAmount : public CoinTotal {
public:
    engine::Ref<engine::GameObject> gameplayCanvas;  // its active state goes onto driftCanvas
    engine::Ref<engine::GameObject> driftCanvas;
    engine::Ref<engine::ui::Text> driftCoins;  // shows allScore
    bool canDrift = false;
    bool gameFinished = false;                  // the meter display stops (the coin label goes on)
    int earnCoins = 0;                          // the drift's points minus 100: drives the ladder
    float driftAmount = 0;                      // the meter, 0..100
    engine::Ref<engine::ui::Image> driftWheel;  // the meter: radial fill driftAmount / 100
    engine::Ref<engine::ui::Text> driftText;    // the drift's points
    engine::Ref<engine::ui::Text> driftXText;   // "1X".."7X": the ladder's state
    engine::Ref<LabelPop> driftXPop;            // the label's pop when it changes
    std::array<int, 4> goDrift{};
    int driftValue = 2;          // wheels that must slide
    float speedAdd = 150;        // meter units a second
    bool stopCalculate = true;   // no drift pending
    float addScore = 0;          // points of the drift
    float scoreSpeed = 500;      // points a second at multiplier 1
    bool canBeDrifting = false;  // the meter was full in this drift
    // allScore (CoinTotal): free ride: the coin balance; else the run's drift points.
    int MultimleScore = 1;
    engine::Ref<engine::ui::Text> addText;  // template of the pop-ups
    engine::Ref<sfxPlay> sfx;
    engine::AudioClipPtr addSFX;
    // Front left, front right, rear left, rear right.
    std::array<engine::Ref<engine::RCC_WheelCollider>, 4> wheels;
    engine::Color completeColor{0.35f, 1.0f, 0.45f, 1};
    engine::Color failColor{1.0f, 0.3f, 0.25f, 1};
    bool inst = false;
    engine::Ref<CarsPositions> manager;
    int xScore = 1;
    engine::Ref<nitro> nitrous;
    bool isFreeRide = false;

    void Awake() override;
    void Update() override;

    void drifting();
    void driftingUI();
    void failDrift();
    void stopDrift() { canDrift = false; }
    void spawnScore(float scoreN);
    void FinishingRace();
    void addNitro(float val);

    // Takes the four wheels of a car (children 0..3 of its "Wheel Colliders");
    // a car without them leaves the scorer idle.
    void SetWheels(engine::GameObject* carObject);

    // The meter's drain factor at a ladder level.
    static float DrainFactor(int level);

private:
    void bank();
    void climbLadder();
    void setLadderLabel(const std::string& text);
    std::string ladderLabel() const;
    void popup(const std::string& text, engine::Color color);
    float rewindScale();

    engine::Ref<engine::TimeRewindManager> rewind_;
    std::string ladder_;  // the ladder's state when the scene gave no label
    bool missingManagerLogged_ = false;
};
