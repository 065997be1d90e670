#pragma once
// An object that flies at the player: every physics step it turns to face the
// object named "Player" and moves SpeedFly metres along its nose.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class flytoPlayer : public engine::Component {
public:
    engine::Ref<engine::GameObject> Player;
    float SpeedFly = 0.1f;  // m a physics step

    void Awake() override;
    void FixedUpdate() override;
};
