#pragma once
// A blob shadow under the player while it is high up (over the sea of the
// harbour, where no ground takes a shadow): shown at the player's x and z on
// the water's level (`shadowY`) while the player is above `maxY`, hidden
// otherwise. Without a `player` it follows the object tagged "Player" (the
// car the player drives), looking for it again once a second while there is none.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class MeshRenderer;
}  // namespace engine

class shadowPlayer : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    float maxY = 0;
    float shadowY = -8.1f;
    engine::Ref<engine::MeshRenderer> renderer;
    void Update() override;

private:
    float lookAgainIn_ = 0;
};
