#pragma once
// A car's engine, clutch and automatic gearbox. The engine makes torque from
// a curve over its revolutions and the throttle, and holds the car back when
// the throttle is off; the gear and the final drive multiply it. The clutch
// slips only while pulling away (and opens when the car rolls to a stop, so
// an idling car does not creep); once it is in, the engine turns exactly as
// fast as the driven wheels make it. Shifts are automatic and take a short
// time during which the drive is cut.
#include <vector>

namespace engine {

class Drivetrain {
public:
    struct Setup {
        float peakTorque = 320;  // N m at the crank
        float idleRpm = 900, peakTorqueRpm = 4000, redlineRpm = 7000;
        std::vector<float> gearRatios{3.3f, 2.1f, 1.5f, 1.18f, 0.96f, 0.8f};
        float reverseRatio = 3.2f;
        float finalDrive = 3.7f;
        float shiftTime = 0.25f;     // s with the drive cut
        float engineInertia = 0.2f;  // kg m^2 at the crank
        float efficiency = 0.9f;     // share of the engine's torque that reaches the wheels
        float torqueFactor = 1;      // nitro
    };
    // What the gearbox hands the driven wheels this step.
    struct Output {
        float torque = 0;   // N m, all driven wheels together, + drives forward
        float inertia = 0;  // kg m^2 of engine felt at the driven wheels, all together
    };

    // One physics step. `throttle` 0..1; `reverse` selects the reverse gear;
    // `wheelSpeed` is the mean spin of the driven wheels (rad/s, + forward).
    Output Step(const Setup& setup, float throttle, bool reverse, float wheelSpeed, bool grounded,
                bool running, float dt);
    // Back to first gear at idle, the clutch in.
    void Reset(const Setup& setup);

    float rpm() const { return rpm_; }
    int gear() const { return gear_; }  // forward gear index from 0; 0 too in reverse
    bool reverse() const { return reverse_; }
    bool changingGear() const { return shifting_; }
    // The engine's torque at `rpm` with the throttle open, as a share of its peak.
    static float TorqueShare(const Setup& setup, float rpm);
    // Engine revolutions per wheel revolution in a gear (negative in reverse).
    static float TotalRatio(const Setup& setup, int gear, bool reverse);
    // Revolutions at which the gearbox shifts up and down at this throttle.
    static float UpshiftRpm(const Setup& setup, float throttle);
    static float DownshiftRpm(const Setup& setup, float throttle);

private:
    void chooseGear(const Setup& setup, float throttle, float wheelSpeed, bool grounded, float dt);
    float engineTorque(const Setup& setup, float throttle) const;

    float rpm_ = 0;
    int gear_ = 0, nextGear_ = 0;
    bool reverse_ = false;
    bool shifting_ = false;
    float shiftLeft_ = 0;
    float sinceShift_ = 1e9f;
    int lastShift_ = 0;  // +1 up, -1 down
};

}  // namespace engine
