#include "content/cars/CarResources.h"

#include <string>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarSpec.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureResources.h"
#include "game/core/GameConstants.h"

namespace content {

void RegisterCarResources(engine::World& world) {
    // The factory body textures the spawner falls back to when a car has no painting:
    // plain white, so the body shows its own colours until it is painted.
    for (int i = 0; i < kPlayerCarCount && !Cars::IsUnique(i); ++i) {
        auto texture = engine::Texture2D::Create(64, 64);
        texture->Fill(engine::Color::white());
        texture->Apply();
        engine::TextureResources::Register("scar" + std::to_string(i), texture);
    }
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
