#pragma once
// What a drive holds besides the car and its screens: the pause panel's sound
// settings, the radio, the props, the hover car, the motorbike and the quad,
// and the waypoint traffic.
// BuildDriveExtras makes what needs no ground; PlaceCityExtras puts the
// world's pieces into the open-world city.
#include "content/scenes/BikeScreens.h"
#include "content/scenes/HoverScreens.h"
#include "content/scenes/SoundScreens.h"
#include "engine/core/World.h"

namespace scenes {

struct DriveScene;

struct DriveExtras {
    SoundPanel sound;
    Radio radio;      // empty until placed
    HoverStop hover;  // empty until placed
    BikeStop motorbike, quad;  // empty until placed
};

DriveExtras BuildDriveExtras(engine::World& world, const DriveScene& scene);

// The city's radio, props, hover car and waypoint traffic, next to the districts' spawn points.
void PlaceCityExtras(engine::World& world, DriveScene& scene);

}  // namespace scenes
