#pragma once
// What the player holds, as the vehicle package's mobile input reads it. The
// game feeds it from the on-screen buttons, keys, tilt or the steering wheel
// widget; the package does not know where it comes from.
#include <set>
#include <string>
#include <string_view>

namespace engine {

class VehicleInputSource {
public:
    // Control names the mobile input asks for.
    static constexpr std::string_view kGas = "gas";
    static constexpr std::string_view kBrake = "brake";
    static constexpr std::string_view kLeft = "left";
    static constexpr std::string_view kRight = "right";
    static constexpr std::string_view kHandbrake = "handbrake";
    static constexpr std::string_view kNitro = "nitro";

    virtual ~VehicleInputSource() = default;
    virtual bool IsHeld(std::string_view control) const = 0;
    // Device tilt to the right, -1..1 (accelerometer steering).
    virtual float Tilt() const { return 0; }
    // The on-screen steering wheel's turn, -1..1.
    virtual float SteeringWheel() const { return 0; }
};

// A source that remembers presses and releases by name (tests, key bindings).
class HeldControls : public VehicleInputSource {
public:
    void Press(std::string_view control) { held_.emplace(control); }
    void Release(std::string_view control) { held_.erase(std::string(control)); }
    void ReleaseAll() { held_.clear(); }
    void SetTilt(float t) { tilt_ = t; }
    void SetSteeringWheel(float s) { wheel_ = s; }

    bool IsHeld(std::string_view control) const override {
        return held_.count(std::string(control)) > 0;
    }
    float Tilt() const override { return tilt_; }
    float SteeringWheel() const override { return wheel_; }

private:
    std::set<std::string> held_;
    float tilt_ = 0, wheel_ = 0;
};

}  // namespace engine
