#pragma once
// Pieces several scenes share: display cars, the walking drivers and cameras.
#include "engine/core/GameObject.h"

namespace scenes {

// A car to look at (no physics, no driving), child of `parent`, its wheels on
// the floor at height floorY, hidden until chosen.
engine::GameObject* SpawnDisplayCar(int car, engine::Transform& parent, float floorY);

// A walking driver, the man or the woman, with its capsule body and on-foot controls.
engine::GameObject* BuildWalkingDriver(const char* name, bool man, engine::Transform* parent);

// A camera object tagged as the main camera.
engine::GameObject* BuildCamera(const char* name, engine::Vec3 position, engine::Vec3 lookAt,
                                bool active, float fieldOfView = 60);

// Outdoor light: sun, sky and haze for the open world.
void SetUpDaylight();

}  // namespace scenes
