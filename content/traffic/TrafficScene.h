#pragma once
// The open world's lane traffic: the lane manager with its network made from
// the city's lane data, the traffic vehicle templates (the city's traffic cars
// with their AI, horn and hazard lights), the hit, smoke, fire and explosion
// effects, and the traffic lights of every junction.
#include "content/city/LevelData.h"
#include "engine/core/World.h"

class TrafficLaneManager;

namespace traffic {

// "TrafficVehicle0".."TrafficVehicle7" and the effects "TrafficSpark", "TrafficSmoke",
// "TrafficFire", "TrafficExplosion"; registered once per world.
void RegisterTrafficResources(engine::World& world);

struct LaneTrafficOptions {
    bool signals = true;  // traffic lights at the junctions
};

// Gives a lane manager the level's network, the traffic templates, effects and
// settings, and the junctions their lights.
void ConfigureLaneTraffic(TrafficLaneManager& manager, engine::World& world,
                          const city::LevelData& level, const LaneTrafficOptions& options = {});

// The object "TrafficLaneManager", configured as above.
TrafficLaneManager* BuildLaneTraffic(engine::World& world, const city::LevelData& level,
                                     const LaneTrafficOptions& options = {});

}  // namespace traffic
