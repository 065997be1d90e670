#pragma once
// The pause panel's in-car-only buttons: shown while the driver sits in a car.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SelectCar;

class pauseUI : public engine::Component {
public:
    engine::Ref<SelectCar> select;
    engine::Ref<engine::GameObject> stuntMode;
    engine::Ref<engine::GameObject> changeControls;
    void OnEnable() override;
};
