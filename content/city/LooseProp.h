#pragma once
// A street light or sign standing loose: its body rests (asleep) from the
// start, so it stands still until a car or the driver knocks it over.
#include "engine/core/Component.h"

namespace city {

class LooseProp : public engine::Component {
public:
    void Start() override;
};

}  // namespace city
