#pragma once
// Drives the hover car with the wheeled car's controls: gas and brake fill
// the two drive slots, right and left the two steering slots, nitro pushes
// harder. It reads the same source as the vehicle package's mobile input, so
// keys and on-screen pedals drive both kinds of vehicle. A slot is written
// only when its control is pressed or released, so the hover car's own
// buttons (HoverControllButtons) work beside it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/VehicleInputSource.h"

class HoverController;

class HoverDriveInput : public engine::Component {
public:
    engine::Ref<HoverController> hovercar;
    std::shared_ptr<engine::VehicleInputSource> source;

    void Update() override;
    void OnDisable() override;

private:
    bool held_[4] = {};
    bool nitro_ = false;
};
