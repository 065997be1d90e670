#pragma once
// The nitro tank of the player's car. The spawner hands it the car body.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class nitro : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rigid;
    float nitroAmount = 1;
    // Takes the car body and finds the tank's display.
    void Setup(engine::Rigidbody* body);
};
