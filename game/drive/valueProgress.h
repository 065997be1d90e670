#pragma once
// The fuel gauge of the driving screen; its body's speed drives the drain.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class valueProgress : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rigid;
    float value = 1;
    bool refueling = false;
    bool player = true;
};
