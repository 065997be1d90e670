#pragma once
// The traffic lights of one junction. The junction's roads are split into
// phases (one per crossing direction); the lights give each phase its green in
// turn, with an all-red pause between, and close the other phases' roads in
// the lane manager so traffic waits at red. Nothing stops a player who runs a red.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TrafficSignal : public engine::Component {
public:
    int IntersectionID = -1;
    // Road ids of the active map, one list per phase.
    std::vector<std::vector<int>> PhaseRoads;
    float GreenTime = 12;     // s each phase is green
    float ClearanceTime = 3;  // s of all red after each green
    float CycleOffset = 0;    // s into the cycle at the start, so junctions do not switch together
    // The lamps of each phase: shown when it is green, or when it is red.
    std::vector<std::vector<engine::Ref<engine::GameObject>>> GreenLamps, RedLamps;

    void Start() override;
    void Update() override;

    // The phase that is green now, or -1 during the all-red pause.
    int GreenPhase() const;

private:
    void apply();
    float time_ = 0;
    int shownPhase_ = -2;
};
