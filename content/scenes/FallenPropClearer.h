#pragma once
// Clears a knocked-over street prop (a street light, a sign) out of the way:
// once something with a body has hit it and it has lain still on its side for
// `settle` s, ObjRemover freezes it where it lies and `clearAfter` s later sinks
// it into the ground, where it is gone. A prop that was only nudged and still
// stands waits for the next knock. It does nothing (no per-frame work) until
// it is hit.
#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace scenes {

class FallenPropClearer : public engine::Component {
public:
    float settle = 2;         // s lying still before it is cleared
    float clearAfter = 6;     // s frozen where it lies
    float sinkBelow = 3;      // m under where it stood, where it is gone
    float stillSpeed = 0.3f;  // m/s (and rad/s) below which it counts as lying still
    float standingUp = 0.7f;  // its up axis's height above which it still stands

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Update() override;

private:
    float standingY_ = 0;
    float still_ = 0;
};

// Puts a FallenPropClearer on every loose street prop of the world.
void ClearFallenProps(engine::World& world);

}  // namespace scenes
