#pragma once
// The slow-motion controller: holds the time scale at the resting pace of the
// drive and, while its button is held, lowers it. Pausing and other events
// take the time scale from it through the shared flags.
#include "engine/core/Component.h"
#include "game/core/GameConstants.h"

class stoptime : public engine::Component {
public:
    float saturation = 1;
    float time = Play::kPace;
    float speedChange = 4;
    bool isStoping = false;

    // The controller drives the time scale.
    static bool globalWork;
    // A request to end slow motion and leave rewind.
    static bool returnStop;

    void Awake() override;
    void OnEnable() override;
    void EnterStop() { isStoping = true; }
    void ExitStop() { isStoping = false; }
};
