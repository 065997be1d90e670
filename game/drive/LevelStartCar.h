#pragma once
// A carousel level's own car. The spawner leaves levels to the race, which
// hands the player's car over (SelectCar::setPlayerCar); until a level brings
// its race, this puts the garage's car at the level's start and hands it over,
// so every level can be driven.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SelectCar;

class LevelStartCar : public engine::Component {
public:
    engine::Ref<SelectCar> spawner;

    void Start() override;
};
