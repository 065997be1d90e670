#pragma once
// On the spoiler mount of the car a drive spawns: it wears the spoiler chosen
// in the garage (Config::currentSpoiler) and counts as the player's car.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshFilter;
}

class spoilerCar : public engine::Component {
public:
    static engine::Ref<engine::MeshFilter> mesh;
    static constexpr int kLayer = 9;

    void Awake() override;
    void Start() override;
};
