#pragma once
// Desktop keys for the drive: E is the door (in or out of a car), R respawns.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SelectCar;

class DesktopDriveKeys : public engine::Component {
public:
    engine::Ref<SelectCar> spawner;
    void Update() override;
};
