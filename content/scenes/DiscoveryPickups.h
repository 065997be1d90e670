#pragma once
// Discovery pickups (InfoPickup) with their shows: one builder for a single
// pickup anywhere, and the open world's placement, a pickup behind every
// district's spawn point.
#include <string>

#include "engine/core/Math.h"

class InfoPickup;
namespace city {
struct LevelData;
}

namespace scenes {

struct DriveScene;

struct DiscoverySpot {
    std::string name;       // the pickup's object, and the prefix of its show's objects
    std::string title;      // what the show names
    engine::Vec3 position;  // on the road, where the car takes it
    engine::Vec3 cameraAt, lookAt;
    int unlocksCar = -1;  // the car it gives, or -1
};

InfoPickup& BuildDiscoveryPickup(const DriveScene& scene, const DiscoverySpot& spot);
void PlaceDiscoveryPickups(const city::LevelData& level, const DriveScene& scene);

}  // namespace scenes
