#include "content/cars/CarResources.h"

#include <string>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarSpec.h"

namespace content {

void RegisterCarResources(engine::World& world) {
    for (int i = 0; i < kPlayerCarCount; ++i) {
        std::string name = "car" + std::to_string(i);
        world.RegisterResource(name, [i, name] { return BuildCar(PlayerCarSpec(i), name); });
    }
    for (int i = 0; i < kTrafficCarCount; ++i) {
        std::string name = "traffic" + std::to_string(i);
        world.RegisterResource(name, [i, name] { return BuildCar(TrafficCarSpec(i), name); });
    }
    for (int i = 0; i < kParkedCarCount; ++i) {
        std::string name = "parked" + std::to_string(i);
        world.RegisterResource(name, [i, name] { return BuildCar(ParkedCarSpec(i), name); });
    }
}

}  // namespace content
