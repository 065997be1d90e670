#pragma once
// A blob shadow under the player while it is high up (over the sea of the
// harbour, where no ground takes a shadow): shown at the player's x and z on
// the water's level while the player is above `maxY`, hidden otherwise.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class MeshRenderer;
}  // namespace engine

class shadowPlayer : public engine::Component {
public:
    static constexpr float kShadowY = -8.1f;
    engine::Ref<engine::GameObject> player;
    float maxY = 0;
    engine::Ref<engine::MeshRenderer> renderer;
    void Update() override;
};
