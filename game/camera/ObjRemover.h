#pragma once
// Clears a wreck or a prop away: its body is frozen at once; after `time` s it
// is removed where it stands (noMove), or its body is taken off and it sinks at
// 1 m/s until below height `pos`, then it is removed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class ObjRemover : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rigid;
    float time = 5;  // s
    float pos = -2;  // m
    bool noMove = false;

    void Start() override;
    void Update() override;

private:
    float elapsed_ = 0;
};
