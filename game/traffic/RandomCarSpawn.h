#pragma once
// Random dressing: one random car of the list switched on at start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RandomCarSpawn : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> cars;
    void Start() override;
};
