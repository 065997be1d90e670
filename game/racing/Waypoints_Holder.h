#pragma once
// An ordered chain of waypoints: a race track for the opponents and the
// player's tracker, or a route for the waypoint traffic. At run time it only
// scales the points' speed percentages; the other operations build and
// prepare a chain while a level is made.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Waypoint;

class Waypoints_Holder : public engine::Component {
public:
    bool EditMode = false, AirMode = false, showPoint = true, showLines = true;
    engine::Color color{1, 0, 1, 1};
    std::vector<engine::Ref<Waypoint>> waypoints;  // the chain in order
    bool colorizeWaypoints = false, loopGizmos = false;
    // The resource a new point is made from; empty: an empty object with a Waypoint.
    std::string wayinst;
    engine::Vec3 posToSpawn, nowPoint;
    bool useInreaseSpeed = false;
    float increaseX = 1;        // multiplier of every point's percentspeed
    std::vector<float> speeds;  // the points' percentspeed at creation
    bool checksMod = false, circleChecks = false;
    bool lookAtStart = false;
    std::vector<float> angles;  // copy of the points' NextAngle

    void Awake() override;
    void Update() override;

    // The point at `index`, or nullptr when there is none there (or it is gone).
    Waypoint* at(int index) const;
    engine::GameObject* objectAt(int index) const;
    int lastIndex() const { return static_cast<int>(waypoints.size()) - 1; }

    // Authoring: a new point at the end of the chain (at the last point, or at
    // the holder when the editor camera places it or the chain is empty).
    Waypoint* addwaypoint(int editorcamera);
    // Authoring: a new point at `pos`.
    Waypoint* checkRay(engine::Vec3 pos);
    void deleteallwaypoints();
    // Authoring: every point moves down onto the ground under it.
    void groundall();
    // Authoring: every point faces the next; the last faces the first.
    void lookStart();
    // Authoring: every point's NextAngle from the point before it.
    void nextAngleCalculate();

private:
    Waypoint* append(engine::Vec3 position, engine::Quat rotation);
};
