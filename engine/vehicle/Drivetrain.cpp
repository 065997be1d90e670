#include "engine/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kRadPerSecToRpm = 60.0f / (2.0f * kPi);
// A fresh shift waits this long after the last one, so the box does not hunt.
constexpr float kSettleAfterShift = 0.5f;
// Revolutions per second the engine gains or loses with the clutch out.
constexpr float kFreeRevRate = 9000;
// Torque share of the peak the engine holds the car back with near the redline.
constexpr float kEngineBraking = 0.16f;
// Revolutions share of the idle above which a coasting car keeps the clutch in.
constexpr float kCoastEngaged = 1.15f;

}  // namespace

float Drivetrain::TorqueShare(const Setup& s, float rpm) {
    // Two parabolas meeting at the peak: 60 % at idle, 75 % at the redline,
    // which puts the power's peak at about nine tenths of the redline.
    float peak = Clamp(s.peakTorqueRpm, s.idleRpm + 1, s.redlineRpm - 1);
    if (rpm <= peak) {
        float x = Clamp01((peak - rpm) / (peak - s.idleRpm));
        return 1.0f - 0.4f * x * x;
    }
    float x = Clamp01((rpm - peak) / (s.redlineRpm - peak));
    return 1.0f - 0.25f * x * x;
}

float Drivetrain::TotalRatio(const Setup& s, int gear, bool reverse) {
    if (reverse) return -s.reverseRatio * s.finalDrive;
    if (s.gearRatios.empty()) return s.finalDrive;
    return s.gearRatios[std::clamp<std::size_t>(gear, 0, s.gearRatios.size() - 1)] * s.finalDrive;
}

float Drivetrain::UpshiftRpm(const Setup& s, float throttle) {
    return Lerp(0.55f, 0.95f, Clamp01(throttle)) * s.redlineRpm;
}

float Drivetrain::DownshiftRpm(const Setup& s, float throttle) {
    return std::max(s.idleRpm * 1.3f, Lerp(0.3f, 0.5f, Clamp01(throttle)) * s.redlineRpm);
}

void Drivetrain::Reset(const Setup& s) {
    rpm_ = s.idleRpm;
    gear_ = nextGear_ = 0;
    reverse_ = shifting_ = false;
    shiftLeft_ = 0;
    sinceShift_ = 1e9f;
    lastShift_ = 0;
}

void Drivetrain::chooseGear(const Setup& s, float throttle, float wheelSpeed, bool grounded,
                            float dt) {
    sinceShift_ += dt;
    if (shifting_) {
        shiftLeft_ -= dt;
        if (shiftLeft_ > 0) return;
        shifting_ = false;
        gear_ = nextGear_;
        sinceShift_ = 0;
    }
    int top = static_cast<int>(s.gearRatios.size()) - 1;
    // Wheels in the air say nothing about the road speed.
    if (reverse_ || !grounded || top <= 0) return;
    float wheelRpm = wheelSpeed * TotalRatio(s, gear_, false) * kRadPerSecToRpm;
    float up = UpshiftRpm(s, throttle);
    int wanted = gear_;
    if (wheelRpm > up && gear_ < top) {
        wanted = gear_ + 1;
    } else if (wheelRpm < DownshiftRpm(s, throttle) && gear_ > 0) {
        float lower = wheelRpm * s.gearRatios[gear_ - 1] / s.gearRatios[gear_];
        if (lower < up) wanted = gear_ - 1;
    }
    if (wanted == gear_) return;
    // Turning round straight after a shift would hunt; shifting on the same way need not wait.
    int way = wanted > gear_ ? 1 : -1;
    if (way != lastShift_ && sinceShift_ < kSettleAfterShift) return;
    lastShift_ = way;
    nextGear_ = wanted;
    shifting_ = true;
    shiftLeft_ = s.shiftTime;
    sinceShift_ = 0;
    if (shiftLeft_ <= 0) {
        shifting_ = false;
        gear_ = nextGear_;
    }
}

float Drivetrain::engineTorque(const Setup& s, float throttle) const {
    float share = TorqueShare(s, rpm_);
    // The rev limiter cuts the fuel at the redline.
    float pull = rpm_ >= s.redlineRpm ? 0.0f : throttle * share * s.peakTorque * s.torqueFactor;
    float hold = (1.0f - throttle) * kEngineBraking * s.peakTorque * Clamp01(rpm_ / s.redlineRpm);
    return pull - hold;
}

Drivetrain::Output Drivetrain::Step(const Setup& s, float throttle, bool reverse, float wheelSpeed,
                                    bool grounded, bool running, float dt) {
    throttle = Clamp01(throttle);
    if (reverse != reverse_) {
        reverse_ = reverse;
        gear_ = nextGear_ = 0;
        shifting_ = false;
    }
    chooseGear(s, throttle, wheelSpeed, grounded, dt);
    if (!running) {
        rpm_ = MoveTowards(rpm_, 0, kFreeRevRate * dt);
        return {};
    }
    if (shifting_) {
        // Clutch out: the engine falls (or rises) to what the coming gear will ask.
        float coming = wheelSpeed * TotalRatio(s, nextGear_, reverse_) * kRadPerSecToRpm;
        rpm_ = MoveTowards(rpm_, std::max(s.idleRpm, coming), kFreeRevRate * dt);
        return {};
    }
    float ratio = TotalRatio(s, gear_, reverse_);
    float wheelRpm = wheelSpeed * ratio * kRadPerSecToRpm;
    // Pulling away the clutch slips and the engine holds revolutions that rise with the throttle.
    float launchRpm =
        Lerp(s.idleRpm * 1.1f, std::max(s.idleRpm * 1.5f, s.peakTorqueRpm * 0.75f), throttle);
    bool engaged = throttle > 0 ? wheelRpm >= launchRpm : wheelRpm >= s.idleRpm * kCoastEngaged;
    if (!engaged) {
        if (throttle <= 0) {
            rpm_ = MoveTowards(rpm_, s.idleRpm, kFreeRevRate * dt);
            return {};
        }
        rpm_ = MoveTowards(rpm_, launchRpm, kFreeRevRate * dt);
        float torque = std::max(0.0f, engineTorque(s, throttle));
        return {torque * s.efficiency * ratio, 0};
    }
    rpm_ = std::min(wheelRpm, s.redlineRpm * 1.1f);
    float torque = engineTorque(s, throttle);
    if (torque > 0) torque *= s.efficiency;
    return {torque * ratio, s.engineInertia * ratio * ratio};
}

}  // namespace engine
