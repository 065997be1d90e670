#pragma once
// Keeps the chosen driver seated in the player's own car: when the spawner has
// a car (at the start of a drive, or when a carousel level hands it one) and
// whenever the driver is chosen again (the first drive's intro asks), the seated
// figures are built anew for it. Other cars (parked, traffic, opponents) have
// no one inside.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class SelectCar;
class playersInside;

namespace scenes {

struct DriveScene;

class PlayerCarDriver : public engine::Component {
public:
    engine::Ref<SelectCar> spawner;

    // The driver seated now (null before the spawner has a car).
    playersInside* seated() const { return seated_.get(); }
    void Update() override;

private:
    engine::Ref<engine::GameObject> seatedIn_;
    engine::Ref<playersInside> seated_;
    bool seatedMan_ = false;
};

// Puts a PlayerCarDriver on the drive's car spawner ("MoveOn").
PlayerCarDriver& BuildPlayerCarDriver(const DriveScene& scene);

}  // namespace scenes
