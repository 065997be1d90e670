#include "content/cars/CarSpec.h"

#include <algorithm>
#include <vector>

namespace content {

namespace {

using engine::Color;
using engine::Vec3;
using Drive = engine::RCC_CarControllerV3::WheelType;

CarSpec Make(std::string label, Vec3 body, Color paint, float mass, float torque, float top,
             float grip, Drive drive) {
    CarSpec s;
    s.label = std::move(label);
    s.bodySize = body;
    s.paint = paint;
    s.mass = mass;
    s.engineTorque = torque;
    s.maxspeed = top;
    s.frontGrip = s.rearGrip = grip;
    s.drive = drive;
    return s;
}

std::vector<CarSpec> BuildPlayerCars() {
    std::vector<CarSpec> cars;
    cars.push_back(
        Make("hatch", {1.7f, 0.6f, 3.8f}, {0.85f, 0.15f, 0.1f}, 1100, 2700, 192, 1.0f, Drive::FWD));
    cars.push_back(
        Make("sedan", {1.8f, 0.6f, 4.4f}, {0.15f, 0.3f, 0.75f}, 1350, 3300, 200, 1.0f, Drive::RWD));
    cars.push_back(Make("coupe", {1.8f, 0.55f, 4.2f}, {0.95f, 0.75f, 0.1f}, 1250, 3300, 215, 1.05f,
                        Drive::RWD));
    cars.push_back(
        Make("wagon", {1.8f, 0.65f, 4.6f}, {0.2f, 0.55f, 0.3f}, 1450, 3500, 195, 1.0f, Drive::AWD));
    cars.push_back(
        Make("pony", {1.9f, 0.6f, 4.6f}, {0.9f, 0.45f, 0.1f}, 1500, 4000, 225, 0.95f, Drive::RWD));
    cars.push_back(Make("roadster", {1.7f, 0.5f, 3.9f}, {0.7f, 0.1f, 0.5f}, 1050, 2900, 210, 1.1f,
                        Drive::RWD));
    cars.push_back(Make("rally", {1.8f, 0.6f, 4.1f}, {0.95f, 0.95f, 0.95f}, 1250, 3200, 205, 1.15f,
                        Drive::AWD));
    cars.push_back(Make("muscle", {1.95f, 0.65f, 4.8f}, {0.1f, 0.1f, 0.1f}, 1650, 4500, 235, 0.95f,
                        Drive::RWD));
    cars.push_back(
        Make("gt", {1.9f, 0.5f, 4.5f}, {0.1f, 0.6f, 0.85f}, 1400, 4200, 245, 1.15f, Drive::RWD));
    cars.push_back(Make("drifter", {1.8f, 0.55f, 4.3f}, {0.5f, 0.9f, 0.2f}, 1250, 3600, 220, 0.9f,
                        Drive::RWD));
    cars.push_back(
        Make("suv", {2.0f, 0.8f, 4.6f}, {0.4f, 0.35f, 0.3f}, 1800, 4400, 190, 1.0f, Drive::AWD));
    cars.push_back(Make("luxury", {1.9f, 0.6f, 5.0f}, {0.55f, 0.55f, 0.6f}, 1750, 4300, 230, 1.0f,
                        Drive::RWD));
    cars.push_back(Make("super", {2.0f, 0.45f, 4.5f}, {0.95f, 0.2f, 0.05f}, 1400, 3700, 255, 1.2f,
                        Drive::AWD));
    cars.push_back(
        Make("hyper", {2.0f, 0.42f, 4.6f}, {0.9f, 0.9f, 0.1f}, 1350, 3500, 262, 1.25f, Drive::AWD));
    cars.push_back(
        Make("tuner", {1.75f, 0.55f, 4.2f}, {0.3f, 0.1f, 0.8f}, 1200, 3500, 225, 1.1f, Drive::FWD));
    cars.push_back(Make("classic", {1.8f, 0.65f, 4.4f}, {0.6f, 0.1f, 0.1f}, 1400, 3200, 192, 0.95f,
                        Drive::RWD));
    // The unique vehicle: a big-wheeled off-roader, high off the ground.
    CarSpec truck =
        Make("monster", {2.2f, 0.9f, 4.4f}, {0.1f, 0.5f, 0.1f}, 2000, 7200, 195, 1.2f, Drive::AWD);
    truck.wheelRadius = 0.62f;
    truck.wheelWidth = 0.45f;
    truck.bodyLift = 0.9f;
    truck.suspensionDistance = 0.4f;
    truck.spring = 52000;
    truck.damper = 6500;
    truck.trackInset = -0.1f;
    truck.comHeight = 0.2f;
    cars.push_back(truck);
    cars[2].spoiler = cars[8].spoiler = cars[12].spoiler = cars[13].spoiler = true;
    cars[9].rearGrip = 0.8f;
    cars[5].cabinHeight = 0.35f;
    cars[12].cabinHeight = cars[13].cabinHeight = 0.38f;
    cars[10].cabinHeight = 0.7f;
    cars[3].cabinLength = 2.8f;
    cars[3].cabinShift = -0.6f;
    return cars;
}

std::vector<CarSpec> BuildTrafficCars() {
    const Color paints[kTrafficCarCount] = {
        {0.9f, 0.85f, 0.2f}, {0.8f, 0.8f, 0.82f}, {0.2f, 0.25f, 0.6f}, {0.6f, 0.2f, 0.2f},
        {0.2f, 0.5f, 0.5f},  {0.9f, 0.9f, 0.9f},  {0.3f, 0.3f, 0.3f},  {0.5f, 0.6f, 0.2f}};
    std::vector<CarSpec> cars;
    for (int i = 0; i < kTrafficCarCount; ++i) {
        bool van = i % 4 == 3;
        CarSpec s = Make("traffic", {1.8f, van ? 0.9f : 0.6f, van ? 4.8f : 4.2f}, paints[i],
                         van ? 1800 : 1250, van ? 3800 : 2900, van ? 170 : 185, 0.95f,
                         i % 2 ? Drive::FWD : Drive::RWD);
        s.cabinLength = van ? 3.6f : 2.0f;
        s.cabinShift = van ? -0.5f : -0.2f;
        cars.push_back(s);
    }
    return cars;
}

}  // namespace

const CarSpec& PlayerCarSpec(int index) {
    static const std::vector<CarSpec> cars = BuildPlayerCars();
    return cars[std::clamp(index, 0, kPlayerCarCount - 1)];
}

const CarSpec& TrafficCarSpec(int index) {
    static const std::vector<CarSpec> cars = BuildTrafficCars();
    return cars[std::clamp(index, 0, kTrafficCarCount - 1)];
}

CarSpec ParkedCarSpec(int index) {
    // Parked cars are the traffic models in quieter paint.
    CarSpec s = TrafficCarSpec(index);
    s.label = "parked";
    s.paint = {s.paint.r * 0.7f + 0.1f, s.paint.g * 0.7f + 0.1f, s.paint.b * 0.7f + 0.1f};
    return s;
}

}  // namespace content
