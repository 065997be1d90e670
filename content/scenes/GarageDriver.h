#pragma once
// The chosen driver in the garage: the man and the woman strolling behind the
// turntable, the blob shadow under them and the car trigger they carry.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class SelectCharacter;

namespace scenes {

struct CarSelection;

struct GarageDriver {
    engine::Ref<engine::GameObject> man, woman, shadow;
    engine::Ref<SelectCharacter> select;
};
GarageDriver BuildGarageDriver(const CarSelection& cars);

}  // namespace scenes
