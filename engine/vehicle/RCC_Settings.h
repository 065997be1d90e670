#pragma once
// The vehicle package's global settings: the handling behaviour every car
// follows (drift or racing, among others) and the on-screen control scheme.
// One set per world, shared by its menus and driving scenes; a new world
// starts with the defaults.
namespace engine {

class RCC_Settings {
public:
    enum class BehaviorType { Simulator, Racing, SemiArcade, Drift, Fun, Custom };
    enum class ControllerType { Keyboard, Mobile, Custom };
    enum class MobileController { TouchScreen, Gyro, SteeringWheel, Joystick };

    // What a behaviour does to every car: grip factors and driving assists.
    struct Handling {
        float frontSidewaysGrip = 1;  // multiplies the car's own sideways stiffness
        float rearSidewaysGrip = 1;
        float handbrakeRearGrip = 0.5f;  // rear sideways grip while the handbrake is on
        float steerHelper = 0;      // share of sideways velocity turned into heading, per second
        float counterSteering = 0;  // steering added against the slide, per radian of slip
        float angularDragWhileGrounded = 0;
        float steerAngleFactor = 1;
        bool ABS = false, TCS = false, ESP = false;
    };

    // The running world's settings.
    static RCC_Settings& Instance();
    static Handling HandlingFor(BehaviorType type);
    static void SetBehavior(BehaviorType type) { Instance().behaviorType = type; }
    // Picks the mobile scheme and the two steering flags that go with it.
    static void SetMobileController(MobileController controller);

    BehaviorType behaviorType = BehaviorType::Racing;
    ControllerType controllerType = ControllerType::Mobile;
    MobileController mobileController = MobileController::TouchScreen;
    bool useAccelerometerForSteering = false;
    bool useSteeringWheelForSteering = false;
    float gyroSensitivity = 2.5f;

    Handling handling() const { return HandlingFor(behaviorType); }
    // Back to the start-up values (tests, and a fresh run of the menus).
    void ResetToDefaults() { *this = RCC_Settings{}; }
};

}  // namespace engine
