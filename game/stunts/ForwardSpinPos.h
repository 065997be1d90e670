#pragma once
// A marker pivot that follows one turn of the player's car: the pitch
// (forward) or the roll. It sits at the car in the frame of the heading the
// car had when it last touched the ground ("frame", shared with the sensors),
// so a flip counts as a flip whichever way the car drives.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RCC_CarControllerV3;
}  // namespace engine
class SelectCar;

class ForwardSpinPos : public engine::Component {
public:
    engine::Ref<SelectCar> select;
    engine::Ref<engine::GameObject> copy;   // the car
    bool forward = true;                    // true: keeps the pitch; false: the roll
    engine::Ref<engine::GameObject> frame;  // the pivot's parent, placed at the car

    void Update() override;

    // The part of `r` (in the heading frame) this pivot keeps: (x, 0, 0, w) or
    // (0, 0, z, w), normalised; `previous` where those parts are about zero.
    static engine::Quat Kept(engine::Quat r, bool forward, engine::Quat previous);

private:
    engine::Quat heading_;
    engine::Ref<engine::RCC_CarControllerV3> controller_;
};
