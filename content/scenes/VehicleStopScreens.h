#pragma once
// What every ridable vehicle's stop in a drive builds around it: the follow
// camera that takes over while it is ridden, the on-screen pedals' input it
// reads, and the button that shows when the player drives up to it.
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
class VehicleInputSource;
}  // namespace engine

namespace scenes {

struct DriveScene;

// A follow camera `distance` m behind and `up` m above the vehicle, off until the ride.
engine::GameObject* BuildStopCamera(const std::string& name, engine::Transform& vehicle,
                                    float distance, float up);

// The input of the drive's on-screen pedals ("MobileInput"); none without them.
std::shared_ptr<engine::VehicleInputSource> PedalInput();

// The button bottom left of the driving controls, `y` up from the bottom; hidden.
engine::GameObject* BuildEnterButton(const DriveScene& scene, const std::string& name,
                                     const std::string& label, float y);

}  // namespace scenes
