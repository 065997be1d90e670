#pragma once
// Where the hover car waits in the city. Driving up to it shows its button;
// pressing it leaves the car standing and hands the controls, the camera and
// the traffic's attention to the hover car. Its leave button parks the hover
// car and puts the player's car down beside it, ready to drive on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class HoverController;
class HoverDriveInput;
class SelectCar;
namespace engine {
class RCC_CarControllerV3;
}

class HoverStation : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<SelectCar> spawner;
    engine::Ref<HoverController> hover;
    engine::Ref<HoverDriveInput> input;
    ObjectRef hoverCamera;     // shown while riding, in place of the car's camera
    ObjectRef hoverUI;         // the hover car's buttons
    ObjectRef enterButton;     // "HOVER CAR", shown near the hover car
    float enterDistance = 12;  // m
    bool riding = false;

    void Update() override;
    void Enter();
    void Leave();

    // Of the ride so far: where it began and the highest the hover car rose
    // (m from its middle to the ground below).
    engine::Vec3 rideStart;
    float rideHighest = 0;

private:
    engine::Ref<engine::RCC_CarControllerV3> car_;  // left standing while riding
};
