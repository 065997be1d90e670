#include "content/racing/RaceLevels.h"

#include <algorithm>
#include <cmath>

#include "game/racing/TorviAI.h"

namespace races {
namespace {
// Laps: a short loop is raced twice.
constexpr float kShortLap = 1500;  // m
// The pace the clocks are set from: a clean drive of the track, in m/s.
constexpr float kTimeTaskPace = 16;
constexpr float kDriftTaskPace = 12;      // drifting costs time
constexpr float kLongestTimeLimit = 750;  // s: the time reward (750 - time) stays positive
constexpr int kDriftPointsPerLevel = 1500;
}  // namespace

Task TaskOf(int mapMode) {
    switch (mapMode) {
        case 1:
            return Task::Drift;
        case 2:
            return Task::Time;
        default:
            return Task::Race;
    }
}

const char* TaskName(Task task) {
    switch (task) {
        case Task::Drift:
            return "drift";
        case Task::Time:
            return "time";
        default:
            return "race";
    }
}

int TrackOf(int level, int tracks) {
    if (tracks <= 0) return -1;
    int card = std::max(level, 1) - 1;
    return card % tracks;
}

LevelPlan PlanLevel(int level, int mapMode, int tracks, float lapLength) {
    LevelPlan plan;
    plan.level = level;
    plan.track = TrackOf(level, tracks);
    plan.task = TaskOf(mapMode);
    plan.laps = plan.task == Task::Race && lapLength < kShortLap ? 2 : 1;
    float distance = lapLength * plan.laps;
    // Later cards ask a little more.
    int card = (std::max(level, 1) - 1) % kCarouselLevels;
    float tighter = 1.0f - 0.03f * card;
    plan.timeLimit = std::min(kLongestTimeLimit, std::ceil(distance / kTimeTaskPace * tighter));
    plan.driftTime = std::min(kLongestTimeLimit, std::ceil(distance / kDriftTaskPace));
    plan.driftPoints = kDriftPointsPerLevel * (1 + card / 3);
    return plan;
}

void TuneOpponent(TorviAI& d, float countdown) {
    d.drive = true;
    d.randomStats = true;
    // Each leaves the grid at its own moment just after "go": the player, last on the
    // grid, gets the jump.
    d.startWaitMin = countdown + 0.2f;
    d.startWaitMax = countdown + 1.2f;
    d.steeringMinAngle = 10;
    d.steeringMaxAngle = 16;
    d.limitSpeed = true;
    d.maxSpeed = 75;
    d.changeSpeedByPos = true;
    d.minRandLimitSpeed = 75;
    d.maxRandLimitSpeed = 95;
    // The leader is a little slower on the straights, so the field stays together.
    d.liderMinRandLimitSpeed = 70;
    d.liderMaxRandLimitSpeed = 85;
    d.minSpeedAtTurn = 30;
    d.maxSpeedAtTurn = 40;
    d.maxAngleLimite = 70;
    d.brakeOnTurn = true;
    d.moveTarget = false;
    d.moveWays = true;
    d.sensivity = 0.05f;
    d.changeDist = 16;
    d.distWayPos = 18;
    d.randomZPoint = true;
    d.useAutoReset = true;
    d.minSpeedResp = 5;
    d.stopAfterLatestWaypoint = false;
    d.NoWheelSmoke = true;
}

void TunePlayerSeatDriver(TorviAI& d, float insideLine) {
    d.minRandLimitSpeed = d.liderMinRandLimitSpeed = 125;
    d.maxRandLimitSpeed = d.liderMaxRandLimitSpeed = 130;
    d.maxSpeed = 125;
    d.minSpeedAtTurn = 50;
    d.maxSpeedAtTurn = 55;
    // From 130 km/h a bend's speed takes about two points' distance of braking.
    d.turnLookAhead = 2;
    d.randomZPoint = false;
    d.lineOffset = insideLine;
}

}  // namespace races
