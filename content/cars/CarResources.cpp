#include "content/cars/CarResources.h"

#include <string>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarPaint.h"
#include "content/cars/CarSpec.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureResources.h"
#include "game/core/GameConstants.h"

namespace content {

void RegisterCarResources(engine::World& world) {
    // The factory body textures (the paint the car leaves the factory in) the
    // spawner falls back to when a car has no painting, and the restore button
    // of the painter goes back to.
    for (int i = 0; i < kPlayerCarCount && !Cars::IsUnique(i); ++i)
        engine::TextureResources::Register("scar" + std::to_string(i),
                                           FactoryBodyTexture(PlayerCarSpec(i)));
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
