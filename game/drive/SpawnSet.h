#pragma once
// Puts the player at a random start point, when asked to.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SpawnSet : public engine::Component {
public:
    bool RandomSpawn = false;
    engine::Ref<engine::GameObject> player;
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;
    void Awake() override;
};
