#pragma once
// Drives a two-wheeler with the car's controls (keys, on-screen pedals): it
// reads the same source as the vehicle package's mobile input.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/VehicleInputSource.h"

class BikeController;

class BikeDriveInput : public engine::Component {
public:
    engine::Ref<BikeController> vehicle;
    std::shared_ptr<engine::VehicleInputSource> source;

    void Update() override;
    void OnDisable() override;
};
