#pragma once
// The slow-motion controller: holds the time scale at the resting pace of the
// drive and, while its button is held, lowers it to 0.3 with the picture's
// colour draining. Pausing and rewind take the time scale from it through
// globalWork; water, pickups, refuelling, leaving the car and pausing end slow
// motion (and rewind) through returnStop.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameConstants.h"

namespace engine {
class ColorGrading;
}

class stoptime : public engine::Component {
public:
    static constexpr float kRestingPace = Play::kPace;
    static constexpr float kSlowPace = 0.3f;
    static constexpr float kSlowSaturation = 0.4f;

    engine::Ref<engine::ColorGrading> color;
    float saturation = 1;
    float time = kRestingPace;  // the time scale it sets
    float speedChange = 4;      // per second of frame time
    bool isStoping = false;     // slow motion asked for
    float workTime = 0;

    // The controller drives the time scale (false while paused or rewinding).
    static bool globalWork;
    // A request to end slow motion and leave rewind; taken within a frame.
    static bool returnStop;
    // The class-level flags as at the start of a run (RunState::Reset).
    static void ResetClassState();

    void Awake() override;
    void OnEnable() override;
    // Late, so the resting pace is what the frame leaves behind: the rewind
    // package writes its own scale (1 at rest) in its update.
    void LateUpdate() override;

    // Slow-motion button pressed and released.
    void EnterStop() { isStoping = true; }
    void ExitStop() { isStoping = false; }

private:
    void CheckStop();
};
