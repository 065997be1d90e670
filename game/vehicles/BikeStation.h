#pragma once
// Where a motorbike or a quad stands in the city. Driving up to it shows its
// button; pressing it leaves the car standing, puts the rider on and hands the
// controls, the camera and the traffic's attention to the two-wheeler. Its
// leave button takes the rider off and puts the car down beside it; one left
// in the water goes back to its stand.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BikeController;
class BikeDriveInput;
class BikeRider;
class CrashChecker;
class RiderRagdoll;
class SelectCar;
class waterCheck;
namespace engine {
class RCC_CarControllerV3;
}

class BikeStation : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<SelectCar> spawner;
    engine::Ref<BikeController> vehicle;
    engine::Ref<BikeRider> rider;
    engine::Ref<RiderRagdoll> ragdoll;
    engine::Ref<CrashChecker> crash;
    engine::Ref<waterCheck> water;
    engine::Ref<BikeDriveInput> input;
    ObjectRef bikeCamera;  // shown while riding, in place of the car's camera
    ObjectRef bikeUI;      // the ride's buttons (leave)
    ObjectRef enterButton;
    float enterDistance = 10;  // m
    bool riding = false;

    void Start() override;
    void Update() override;
    void Enter();
    void Leave();

private:
    void putCarBeside();
    engine::Vec3 standPosition_;
    engine::Quat standRotation_;
    engine::Ref<engine::RCC_CarControllerV3> car_;  // left standing while riding
};
