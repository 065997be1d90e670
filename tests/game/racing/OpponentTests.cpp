// The computer driver: steering, speed limits, the end of the track,
// progress and finish, and putting itself back on the track.
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/racing/RaceFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class Opponent : public RaceFixture {
protected:
    // A time-task level (no ranking, no hold), past its countdown; opponent 0 is
    // ready to drive and the others are parked out of the way.
    void SetUpLevel(const city::WaypointChainData& chain = SquareLoop(120, 20)) {
        BuildLevel(Plan(races::Task::Time), chain);
        RunToGo();
        for (std::size_t i = 1; i < race->cars.size(); ++i) {
            race->cars[i]->setEnabled(false);
            PutAt(*race->cars[i], {-100.0f - 10 * i, 0.6f, -100});
        }
        // The player's car too: its grid slot is by the last points of the loop.
        PutAt(*tracker, {-100, 0.6f, -130});
        ai = race->cars[0].get();
        ai->waitStart = false;
        ai->startWait = 0;
    }
    static void PutAt(engine::Component& car, Vec3 p, float yaw = 0) {
        if (auto* body = car.GetComponent<engine::Rigidbody>()) {
            body->setVelocity({});
            body->setAngularVelocity({});
        }
        car.transform().SetPositionAndRotation(p, engine::Quat::Euler(0, yaw, 0));
    }
    Vec3 PointAt(int i) const { return race->wayholder->objectAt(i)->transform().position(); }
    // Holds the opponent where it is: no throttle, the handbrake on.
    void HoldStill() {
        ai->drive = false;
        ai->accel = 0;
        ai->car->gasInput = 0;
        ai->car->handbrakeInput = 1;
    }
    TorviAI* ai = nullptr;
};

TEST_F(Opponent, SteersTowardTheTargetAndTheOtherWayInReverse) {
    struct Case {
        float targetX;  // right of the car: +
        float along;    // m/s along the nose
        int sign;
    };
    const Case cases[] = {{10, 5, +1}, {-10, 5, -1}, {10, -5, -1}, {-10, -5, +1}};
    SetUpLevel();
    GameObject* mark = GameObject::Create("Mark");
    ai->moveWays = false;
    ai->moveTarget = true;
    ai->limitSpeed = false;
    ai->target = mark;
    auto* body = ai->GetComponent<engine::Rigidbody>();
    for (const Case& c : cases) {
        PutAt(*ai, {0, 0.6f, -60});
        mark->transform().setPosition(ai->transform().TransformPoint({c.targetX, 0, 20}));
        for (int i = 0; i < 3; ++i) {
            body->setVelocity(ai->transform().forward() * c.along);
            Frame();
        }
        ASSERT_EQ(ai->speed > 0, c.along > 0) << ai->speed;
        EXPECT_EQ(ai->steer > 0 ? 1 : -1, c.sign) << c.targetX << " " << c.along;
        EXPECT_NE(ai->steer, 0);
    }
}

TEST_F(Opponent, DrawsItsLimitWhenAWaypointIsReachedFromTheRangeOfThePointAhead) {
    struct Case {
        int position;
        float nextAngle;
        float lo, hi;
    };
    SetUpLevel();
    const Case cases[] = {
        {2, 90, ai->minRandLimitSpeed, ai->maxRandLimitSpeed},
        {1, 90, ai->liderMinRandLimitSpeed, ai->liderMaxRandLimitSpeed},
        // A bend either way: below 90 to the right, above it to the left.
        {2, 10, ai->minSpeedAtTurn, ai->maxSpeedAtTurn},
        {1, 175, ai->minSpeedAtTurn, ai->maxSpeedAtTurn},
        {3, 100, ai->minRandLimitSpeed, ai->maxRandLimitSpeed},
    };
    HoldStill();
    ai->useAutoReset = false;
    for (const Case& c : cases) {
        for (int draw = 0; draw < 5; ++draw) {
            int next = (ai->nWay + 1) % race->wayholder->waypoints.size();
            race->wayholder->at(next)->NextAngle = c.nextAngle;
            ai->position = c.position;
            PutAt(*ai, ai->target->transform().position() + Vec3{0, 0.6f, 0});
            Frame();
            ASSERT_EQ(ai->nWay, next);
            EXPECT_GE(ai->maxSpeed, c.lo) << c.position << " " << c.nextAngle;
            EXPECT_LE(ai->maxSpeed, c.hi) << c.position << " " << c.nextAngle;
        }
    }
    // Between waypoints nothing is drawn: a car that becomes the leader keeps its limit.
    PutAt(*ai, {-60, 0.6f, -60});
    float kept = ai->maxSpeed;
    ai->position = 1;
    RunFrames(20);
    EXPECT_EQ(ai->maxSpeed, kept);
}

TEST_F(Opponent, ADriverThatLooksAheadSlowsForABendSooner) {
    struct Case {
        int lookAhead;
        int bendPast;  // the bend's point, past the one the driver now steers to
        bool slows;
    };
    const Case cases[] = {{0, 0, true},  {0, 1, false}, {1, 1, true},
                          {1, 2, false}, {2, 2, true},  {2, 1, true}};
    SetUpLevel();
    HoldStill();
    ai->useAutoReset = false;
    const int points = static_cast<int>(race->wayholder->waypoints.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookAhead * 10 + c.bendPast);
        for (auto& point : race->wayholder->waypoints) point->NextAngle = 90;
        ai->turnLookAhead = c.lookAhead;
        int next = (ai->nWay + 1) % points;
        race->wayholder->at((next + c.bendPast) % points)->NextAngle = 10;
        PutAt(*ai, ai->target->transform().position() + Vec3{0, 0.6f, 0});
        Frame();
        ASSERT_EQ(ai->nWay, next);
        EXPECT_EQ(ai->maxSpeed <= ai->maxSpeedAtTurn, c.slows) << ai->maxSpeed;
    }
}

TEST_F(Opponent, OverTheLimitItBrakesForATurnAndLiftsOffOnAStraight) {
    struct Case {
        float angleAhead;
        float brake;
    };
    const Case cases[] = {{90, 0}, {10, 1}, {170, 1}, {85, 0}};
    SetUpLevel();
    ai->moveWays = false;
    ai->useAutoReset = false;
    auto* body = ai->GetComponent<engine::Rigidbody>();
    for (const Case& c : cases) {
        ai->maxSpeed = 20;
        ai->angleNow = c.angleAhead;
        PutAt(*ai, {0, 0.6f, -60});
        body->setVelocity(ai->transform().forward() * 15);  // 54 km/h
        Frame();
        EXPECT_EQ(ai->accel, 0) << c.angleAhead;
        EXPECT_EQ(ai->brake, c.brake) << c.angleAhead;
    }
    ai->maxSpeed = 200;
    Frame();
    EXPECT_EQ(ai->accel, 1);
    EXPECT_EQ(ai->brake, 0);
}

TEST_F(Opponent, ACarThatRanPastItsPointTurnsBackAtABendsSpeed) {
    struct Case {
        float bearing;  // degrees of the point off the nose, to the right
        bool brakes;
    };
    const Case cases[] = {{0, false}, {40, false}, {120, true}, {-120, true}};
    SetUpLevel();
    ai->useAutoReset = false;
    ai->changeDist = 1;  // the point stays the one steered to
    auto* body = ai->GetComponent<engine::Rigidbody>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        ai->maxSpeed = 200;
        PutAt(*ai, {0, 0.6f, -60});
        const float rad = c.bearing * engine::kDeg2Rad;
        ai->target->transform().setPosition(Vec3{0, 0.6f, -60} +
                                            Vec3{std::sin(rad), 0, std::cos(rad)} * 30);
        body->setVelocity(ai->transform().forward() * 15);  // 54 km/h
        RunFrames(2);
        EXPECT_EQ(ai->brake, c.brakes ? 1 : 0);
        EXPECT_EQ(ai->accel, c.brakes ? 0 : 1);
    }
}

TEST_F(Opponent, AStuckCarComesBackOnlyPastTheFirstWaypoints) {
    struct Case {
        int passed;  // waypoints passed: progress just below this
        int nWay;
        bool respawns;
        int at;  // the point it comes back at
    };
    SetUpLevel();
    const int last = race->wayholder->lastIndex();
    const Case cases[] = {
        {3, 6, false, 0},  // progress just under 3: too early in the race
        // At the point it was steering to, past whatever held it up.
        {4, 6, true, 6},
        {9, 1, true, 1},
        {9, 0, true, 0},
        // Steering to the last point of the loop.
        {9, last, true, last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passed * 100 + c.nWay);
        HoldStill();
        ai->passedWay = c.passed;
        ai->nPass = 3;
        ai->target2 = race->wayholder->objectAt(3);
        ai->nWay = c.nWay;
        ai->target = race->wayholder->objectAt(c.nWay);
        // Stopped just out of reach of the point progress is measured to.
        Vec3 start = PointAt(3) + (PointAt(4) - PointAt(3)).normalized() * (ai->distWayPos + 0.5f) +
                     Vec3{0, 0.6f, 0};
        PutAt(*ai, start);
        ai->waitResp = 1.5f;
        RunSeconds(1.0f);  // 1.25 s of play: not yet
        EXPECT_LT(engine::Distance(ai->transform().position(), start), 1.0f);
        RunSeconds(0.4f);
        Vec3 after = ai->transform().position();
        EXPECT_EQ(engine::Distance(after, start) > 2, c.respawns) << after.x << "," << after.z;
        if (c.respawns) {
            Vec3 point = PointAt(c.at);
            EXPECT_LT(std::abs(after.x - point.x) + std::abs(after.z - point.z), 0.5f);
        }
        ai->passedWay = 0;
        Frame();
    }
}

TEST_F(Opponent, AStuckCarComesBackPastWhatHoldsItUpAndCountsThePointsBetween) {
    struct Case {
        const char* blocker;
        Vec3 blockerAt;
        int at;  // the point it comes back at
    };
    SetUpLevel();
    // Points 7, 8 and 9 lie on a straight, 20 m apart; the car stands 1 m past point 7,
    // out of reach of point 8 for the progress (18 m).
    const Vec3 along = (PointAt(8) - PointAt(7)).normalized();
    const Case cases[] = {
        {"just ahead of it", PointAt(7) + along * 8, 8},
        {"on the point it steers to", PointAt(8), 9},
    };
    TorviAI& other = *race->cars[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker);
        HoldStill();
        ai->passedWay = 10;
        ai->nPass = 7;
        ai->target2 = race->wayholder->objectAt(7);
        ai->nWay = 8;
        ai->target = ai->zPoint;
        ai->zPoint->transform().SetParent(&race->wayholder->objectAt(8)->transform(), false);
        ai->zPoint->transform().setLocalPosition({});
        PutAt(other, c.blockerAt + Vec3{0, 0.6f, 0});
        PutAt(*ai, PointAt(7) + along + Vec3{0, 0.6f, 0}, 90);
        ai->waitResp = 1.5f;
        RunSeconds(1.3f);
        Vec3 p = ai->transform().position();
        EXPECT_LT(std::abs(p.x - PointAt(c.at).x) + std::abs(p.z - PointAt(c.at).z), 0.5f);
        // It steers on from there, and its progress has passed every point up to it.
        EXPECT_EQ(ai->nWay, c.at + 1);
        EXPECT_EQ(ai->nPass, c.at + 1);
        EXPECT_EQ(ai->passedWay, 10 + (c.at + 1 - 7));
        PutAt(other, {-110, 0.6f, -100});
    }
}

TEST_F(Opponent, TheComputerAtThePlayersWheelTakesTheTrackerPastThePointsItSkips) {
    SetUpLevel();
    PutAt(*ai, {-150, 0.6f, -150});
    ai->setEnabled(false);
    TorviAI* driver = level.level->TakeThePlayersWheel();
    ASSERT_TRUE(driver);
    Frame();
    const Vec3 along = (PointAt(8) - PointAt(7)).normalized();
    driver->drive = false;
    driver->car->handbrakeInput = 1;
    driver->passedWay = tracker->passedWay = 10;
    driver->nPass = tracker->nWay = 7;
    driver->target2 = tracker->target = race->wayholder->objectAt(7);
    driver->nWay = 8;
    driver->target = race->wayholder->objectAt(8);
    // A car stands on point 8: the driver comes back at point 9.
    PutAt(*race->cars[1], PointAt(8) + Vec3{0, 0.6f, 0});
    PutAt(*tracker, PointAt(7) + along + Vec3{0, 0.6f, 0}, 90);
    driver->waitResp = 1.5f;
    RunSeconds(1.3f);
    Vec3 p = tracker->transform().position();
    ASSERT_LT(std::abs(p.x - PointAt(9).x) + std::abs(p.z - PointAt(9).z), 0.5f);
    EXPECT_EQ(tracker->nWay, 10);
    EXPECT_EQ(tracker->passedWay, driver->passedWay);
}

TEST_F(Opponent, WaterOrTheWorldsEdgeBringItBackToo) {
    SetUpLevel();
    HoldStill();
    ai->passedWay = 10;
    ai->nWay = 8;
    ai->target = race->wayholder->objectAt(8);
    // Off the end of the world: at once.
    PutAt(*ai, {40, -40, 40});
    Frame();
    EXPECT_LT(engine::Distance(ai->transform().position(), PointAt(7) + Vec3{0, 1.1f, 0}), 0.5f);
    // In water, moving or not: after 1.5 s.
    GameObject* water = GameObject::Create("Water");
    water->setTag("Water");
    water->transform().setPosition({-60, 0, 60});
    water->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.size = {20, 6, 20};
        b.isTrigger = true;
    });
    PutAt(*ai, {-60, 0.6f, 60});
    RunFrames(3);
    EXPECT_TRUE(ai->inWater);
    RunSeconds(1.4f);
    EXPECT_FALSE(ai->inWater);
    Vec3 p = ai->transform().position();
    EXPECT_LT(std::abs(p.x - PointAt(7).x) + std::abs(p.z - PointAt(7).z), 1.0f);
}

TEST_F(Opponent, ItComesBackBehindACarThatStandsWhereItWouldLand) {
    SetUpLevel();
    HoldStill();
    ai->passedWay = 10;
    ai->nWay = 8;
    ai->target = race->wayholder->objectAt(8);
    TorviAI& other = *race->cars[1];
    PutAt(other, PointAt(7) + Vec3{0, 0.6f, 0});
    Frame();
    ai->Respawn();
    Vec3 p = ai->transform().position();
    EXPECT_LT(std::abs(p.x - PointAt(6).x) + std::abs(p.z - PointAt(6).z), 0.1f);
}

TEST_F(Opponent, AtTheEndOfAnOpenTrackItStopsSteeringAndKeepsItsLastInputs) {
    SetUpLevel(SquareLoop(120, 20, false));
    ai->useAutoReset = false;
    ai->stopAfterLatestWaypoint = false;
    const int last = race->wayholder->lastIndex();
    ai->nWay = last;
    ai->target = ai->zPoint;
    ai->zPoint->transform().SetParent(&race->wayholder->objectAt(last)->transform(), false);
    ai->zPoint->transform().setLocalPosition({});
    PutAt(*ai, PointAt(last) + Vec3{0, 0.6f, 0});
    Frame();
    EXPECT_FALSE(ai->moveWays);
    EXPECT_FALSE(ai->moveTarget);
    EXPECT_FALSE(ai->target);
    EXPECT_FALSE(ai->goCarStop);
    ai->steer = 0.4f;
    ai->accel = 0.7f;
    ai->limitSpeed = false;
    RunFrames(5);
    EXPECT_EQ(ai->steer, 0.4f);
    EXPECT_EQ(ai->car->steerInput, 0.4f);
    EXPECT_EQ(ai->car->gasInput, 0.7f);
}

TEST_F(Opponent, WithoutItsWaypointToMeasureToThereIsNoProgress) {
    SetUpLevel();
    // An opponent that does not follow the waypoints has none to measure progress to.
    GameObject* car = engine::Resources::Instantiate("car2", {-40, 0.6f, -40}, {});
    TorviAI* free = car->AddComponent<TorviAI>([&](TorviAI& d) {
        d.wayHolder = race->wayholder;
        d.moveWays = false;
        d.WinScore = 0.5f;
    });
    RunFrames(10);
    EXPECT_FALSE(free->target2);
    EXPECT_EQ(free->PositionScore, 0);
    EXPECT_FALSE(free->finishedRace);
}

TEST_F(Opponent, AtItsWinScoreItFinishesAheadOfEveryoneAndStops) {
    SetUpLevel();
    ai->position = 2;
    ai->passedWay = static_cast<int>(ai->WinScore) + 1;
    Frame();
    ASSERT_TRUE(ai->finishedRace);
    EXPECT_TRUE(ai->goCarStop);
    EXPECT_FALSE(ai->moveWays);
    EXPECT_EQ(ai->finishPlace, 2);
    float finished = ai->PositionScore;
    EXPECT_GE(finished, ai->WinScore + 5000);
    RunFrames(30);
    EXPECT_EQ(ai->PositionScore, finished);
    // It brakes to a stop and then lets go.
    RunSeconds(5);
    EXPECT_LE(ai->speed, 2);
    EXPECT_EQ(ai->accel, 0);
    EXPECT_EQ(ai->brake, 0);
}

}  // namespace
