#pragma once
// One point of a waypoint chain (a race track or a traffic route). Its object's
// box (the mesh bounds, or a unit cube scaled by the object) is where an
// opponent may pick a random point to steer to.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class Waypoints_Holder;

class Waypoint : public engine::Component {
public:
    int holderId = 0, id = 0;
    float percentspeed = 100;  // scaled by the chain's speed scaling
    float changedist = 30;
    float radius = 1;                          // marker size in the level editor
    engine::Color color{1, 0, 1, 1};           // marker colour in the level editor
    bool isTurn = false;                       // a junction point in the authoring display
    std::vector<engine::Ref<Waypoint>> Turns;  // branches from a junction (traffic)
    bool useByChecker = false, disabledForSpawn = false;
    engine::RaycastHit hit;  // scratch for ground snapping
    // Angle between the way back to the previous point and this point's right
    // axis, degrees: about 90 on a straight.
    float NextAngle = 0;

    // The chain this point belongs to (set by the holder when it adds the point).
    engine::Ref<Waypoints_Holder> holder;

    // Adds a point after the chain's last one (forwards to the holder).
    void addWaypoint(int cameraEditor);
    // The box in this object's own units: its mesh bounds, else a unit cube.
    engine::Bounds box() const;
};
