#pragma once
// The vehicle package's mobile input: every frame it reads the held controls
// from its source and writes the inputs of the cars the player drives (those
// with canControl set and no AIController). The control scheme (buttons,
// tilt, steering wheel) is stored in the settings store under "Controls".
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/vehicle/VehicleInputSource.h"

namespace engine {

class RCC_MobileButtons : public Component {
public:
    static constexpr const char* kControlsKey = "Controls";

    std::shared_ptr<VehicleInputSource> source;
    int controlsType = 0;     // 0 buttons, 1 tilt, 2 steering wheel
    float steerSpeed = 4.0f;  // how fast button steering swings, per second
    // Called at start when the steering wheel scheme is on (the game moves its nitro button).
    std::function<void()> wheelControlNitroGo;

    void Start() override;
    void Update() override;

    void setButtonsControls();
    void setAccelControls();
    void setWheelControls();

    float steerInput() const { return steer_; }

private:
    void applyScheme(int type, bool accelerometer, bool wheel);
    float readSteering(float dt);

    float steer_ = 0;
};

}  // namespace engine
