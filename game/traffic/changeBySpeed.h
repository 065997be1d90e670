#pragma once
// Rides on the object named "Player" and can move the spawner's checkers with
// the speed of a chosen body: moving, they sit at posMove and the fourth checker
// is off; standing, at posStop with it on. Nothing chooses a body (rigido) in
// this game, so the switch rests.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}  // namespace engine
class checkerBox;

class changeBySpeed : public engine::Component {
public:
    engine::Vec3 posStop, posMove;
    static engine::Ref<engine::Rigidbody> rigido;
    static bool seted;
    std::vector<engine::Ref<checkerBox>> checkBoxes;
    bool canChangeSpawnDirection = false;
    bool setedParent = false;

    void Update() override;
    void checkPosio();
};
