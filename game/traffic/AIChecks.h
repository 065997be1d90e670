#pragma once
// Goal points for a scripted driver: the transforms below this one (itself first).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class AIChecks : public engine::Component {
public:
    engine::Ref<engine::GameObject> nextId;
    float minDistanceOK = 20;
    std::vector<engine::Ref<engine::GameObject>> allPos;

    void Awake() override;
    // Mode 0 (or no nextId): a random point; 1: the one nearest lastGoal on the
    // ground plane; 2: either at random. The first entry (this) is never a goal.
    engine::Vec3 getGoal(int mode, engine::Vec3 lastGoal);
};
