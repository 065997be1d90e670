/*
 * Runs the waypoint traffic through simulated time in a small physics world and checks where cars
 * spawn, how they drive and when they are taken away. The spawner drops checker boxes round the
 * camera; these collect waypoints and draw a free one, and a car appears there while countCars is
 * under the cap. A car then follows its chain, stops for what its front sensor holds and covers
 * the points it stands on. Build must run before SpawnAt, because it sets the spawner; a test then
 * lets the spawner run or places cars by waypoint index.
 */
#include <gtest/gtest.h>

#include "content/cars/CarResources.h"
#include "content/cars/ParkedCar.h"
#include "content/traffic/WaypointTraffic.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/traffic/AIChecker.h"
#include "game/traffic/AIChecks.h"
#include "game/traffic/CarAIControl.h"
#include "game/traffic/DumpAway.h"
#include "game/traffic/InstDestroyTraffic.h"
#include "game/traffic/SetTrafic.h"
#include "game/traffic/TorviFastTraffic.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficLaneManager.h"
#include "game/traffic/checkerBox.h"
#include "game/traffic/shaderAlpha.h"
#include "game/traffic/wayDiabler.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// A loop of waypoints every 10 m round a 400 m x 40 m rectangle about the origin:
// eastbound along z = -20, westbound along z = +20.
city::WaypointChainData Rectangle() {
    // The four loops are half-open, so each corner is added once: 40 + 4 + 40 + 4 = 88 points.
    // Tests rely on this order. Index i from 0 to 39 lies at x = -200 + 10 * i on the eastbound
    // side, so index 2 is at x -180 and index 30 at x 100. The westbound side starts at index 44,
    // so index 50 is at x 140. Changing the spacing or the order shifts the positions the tests
    // expect.
    city::WaypointChainData chain;
    chain.name = "Loop";
    auto add = [&](Vec3 p, float yaw) {
        city::WaypointData w;
        w.position = p;
        w.rotation = Quat::Euler(0, yaw, 0);
        chain.waypoints.push_back(w);
    };
    for (float x = -200; x < 200; x += 10) add({x, 0, -20}, 90);
    for (float z = -20; z < 20; z += 10) add({200, 0, z}, 0);
    for (float x = 200; x > -200; x -= 10) add({x, 0, 20}, -90);
    for (float z = 20; z > -20; z -= 10) add({-200, 0, z}, 180);
    return chain;
}

// Shared fixture: a physics world with flat ground, a bare camera object and helpers that build
// the traffic and place cars in it. The camera and spawner pointers are plain observers of objects
// in the world, and spawner stays null until Build is called.
class WaypointTrafficTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // A fixed seed makes the random draws repeat from run to run, so a failing test fails the
        // same way again.
        engine::Random::InitState(3);
        world().AddSystem<engine::PhysicsWorld>();
        world().AddSystem<engine::AudioSystem>(true);
        content::RegisterCarResources(world());
        engine::BuildScope scope;
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m high and centred at -0.5, which puts its top face at y = 0, level with
        // the waypoints.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {2000, 1, 2000};
        // It gets no Camera component here, so it serves only as a position until a test adds one.
        // The fading test depends on that difference.
        camera = GameObject::Create("PlayerCamera");
    }

    // With autoSpawn off the spawner stands still and the test places its cars.
    TorviFastTraffic& Build(std::vector<city::WaypointChainData> chains, int maxCars = 6,
                            bool autoSpawn = true) {
        city::LevelData level;
        level.waypointChains = std::move(chains);
        traffic::WaypointTrafficOptions options;
        options.maxCars = maxCars;
        {
            engine::BuildScope scope;
            spawner = traffic::BuildWaypointTraffic(world(), level, camera, options);
        }
        // Disabling comes after the build, so the chains are already numbered and the holders
        // filled. InstantiateAiCar still works because the test calls it directly.
        if (!autoSpawn) spawner->setEnabled(false);
        return *spawner;
    }

    Waypoints_Holder& Holder(int k = 0) { return *spawner->wayholders[std::size_t(k)]; }
    Waypoint& Point(int index, int k = 0) { return *Holder(k).at(index); }
    std::vector<TrafficCar*> Cars() { return world().FindObjectsOfType<TrafficCar>(); }

    // A car copied by the spawner at waypoint `index` (from 0) of the first chain.
    TrafficCar& SpawnAt(int index) {
        const std::size_t before = Cars().size();
        spawner->InstantiateAiCar(0, 0, index);
        Frame();  // its Start: target, placement
        std::vector<TrafficCar*> cars = Cars();
        EXPECT_EQ(cars.size(), before + 1);
        for (TrafficCar* c : cars)
            if (c->wayHolder &&
                c->GetComponent<InstDestroyTraffic>()->SP.get() == &Point(index).gameObject())
                return *c;
        return *cars.back();
    }

    // A car standing on its parking brake on layer 8, as the player's own car or a
    // parked car the player drives; the spawner takes it for the player's car.
    GameObject& PlayersCar(Vec3 at, float yaw) {
        GameObject* car = nullptr;
        {
            engine::BuildScope scope;
            car = world().Instantiate("car0", at, Quat::Euler(0, yaw, 0));
            content::ParkCar(*car, nullptr);
        }
        // Handing the car to the spawner here takes effect from the next frame. Without a built
        // spawner the car is simply placed in the world.
        if (spawner) spawner->player = car;
        return *car;
    }

    GameObject* camera = nullptr;
    TorviFastTraffic* spawner = nullptr;
};

}  // namespace

// The number in the holder and the number of the point both start at 1, while Point() and at()
// count from 0. The object name joins the two, so index 0 of the first chain is "w1w1".
TEST_F(WaypointTrafficTest, ChainsAreNumberedFromOneAndCheckersCollectOnlyTrafficComingIn) {
    Build({Rectangle()});
    EXPECT_EQ(Point(0).holderId, 1);
    EXPECT_EQ(Point(0).id, 1);
    EXPECT_EQ(Point(0).gameObject().name(), "w1w1");
    RunSeconds(0.2f);  // the first drop of the checkers round the camera at the origin
    // The east checker (x 70..150) holds both sides of the loop; only the westbound
    // side runs toward the middle. The north and south ones touch no waypoint.
    checkerBox& east = *spawner->posCheckers[2];
    checkerBox& north = *spawner->posCheckers[0];
    ASSERT_FALSE(east.waypoints.empty());
    // A z near 20 marks the westbound side. An eastbound point in the list would show up as z =
    // -20 and fail here.
    for (const auto& w : east.waypoints)
        EXPECT_NEAR(w->transform().position().z, 20, 0.01f) << w->gameObject().name();
    EXPECT_TRUE(north.waypoints.empty());
    EXPECT_FALSE(north.SpawnPoint);
}

TEST_F(WaypointTrafficTest, ACheckerMeetingOnlyTrafficGoingAwayFindsNoSpawnPoint) {
    // Only the eastbound side: east of the camera it runs away from the middle.
    city::WaypointChainData chain = Rectangle();
    // Moves every point with z above 0, which includes the z = 10 points on the two short sides.
    // What is left near the camera runs east: toward it on the west side, away from it on the east
    // side.
    for (auto& w : chain.waypoints)
        if (w.position.z > 0) w.position.z = 600;  // the westbound side far off
    Build({chain});
    RunSeconds(0.5f);
    checkerBox& east = *spawner->posCheckers[2];
    EXPECT_TRUE(east.waypoints.empty());
    EXPECT_FALSE(east.SpawnPoint);
    // With nothing to choose from, the draw must end as well; a checker still drawing would have
    // goChecking set.
    EXPECT_FALSE(east.goChecking);
    checkerBox& west = *spawner->posCheckers[3];
    EXPECT_TRUE(west.SpawnPoint) << "west of the camera the same side comes in";
}

TEST_F(WaypointTrafficTest, AtTheCapCheckersStillCollectButNothingSpawnsUntilACarGoes) {
    // The cap of one car makes the place scarce, so the count shows directly whether a drop of the
    // checkers led to a spawn.
    Build({Rectangle()}, 1);
    RunSeconds(1);
    ASSERT_EQ(spawner->countCars, 1);
    ASSERT_EQ(Cars().size(), 1u);
    RunSeconds(4.5f);  // another drop of the checkers
    // Either side may hold the candidate. The point is that a spawn point was found and still no
    // second car appeared, so it was the cap that stopped it.
    EXPECT_TRUE(spawner->posCheckers[2]->SpawnPoint || spawner->posCheckers[3]->SpawnPoint);
    EXPECT_EQ(Cars().size(), 1u);
    Cars().front()->GetComponent<InstDestroyTraffic>()->Remove();
    // The count falls once the removal has gone through a frame, and only then can a later drop
    // use the place.
    Frame();
    EXPECT_EQ(spawner->countCars, 0);
    RunSeconds(4.5f);
    EXPECT_EQ(spawner->countCars, 1) << "the next drop fills the free place";
    EXPECT_EQ(Cars().size(), 1u);
}

TEST_F(WaypointTrafficTest, ACarDrivesItsChainAndCoversTheWaypointsItStandsOn) {
    // The spawner is off, so no other car can get in the way or cover a waypoint during the run.
    Build({Rectangle()}, 6, false);
    TrafficCar& car = SpawnAt(2);
    EXPECT_NEAR(car.transform().position().x, -180, 0.5f);
    EXPECT_EQ(car.wayPoint.get(), &Point(3)) << "it aims at the point after its spawn point";
    EXPECT_NEAR(car.transform().rotation().eulerAngles().y, 90, 1) << "facing it";
    RunSeconds(0.5f);
    EXPECT_TRUE(Point(2).disabledForSpawn) << "its spawn blocker covers where it stands";
    RunSeconds(8);
    EXPECT_GT(car.transform().position().x, -150) << "it drives itself through the car's inputs";
    // Index 5 is the point at x -150, so a current waypoint beyond 5 agrees with the position
    // check above.
    EXPECT_GT(car.CurrentWayPoint, 5);
    EXPECT_NEAR(car.transform().position().z, -20, 2.5f) << "along the chain";
    EXPECT_FALSE(Point(2).disabledForSpawn) << "left behind, the point is free again";
}

TEST_F(WaypointTrafficTest, AFrontSensorHoldingTwoObjectsLetsTheCarGoOnlyWhenBothLeft) {
    Build({Rectangle()}, 6, false);
    TrafficCar& car = SpawnAt(2);
    CarAIControl& ai = *car.aiControl;
    // The obstacle is kinematic and without gravity, so it hangs where it is put and moves only
    // when the test moves it. Layer 9 is set before the collider is added.
    auto blockAhead = [&](float x) {
        engine::BuildScope scope;
        GameObject* box = GameObject::Create("Obstacle");
        box->setLayer(9);
        box->transform().setPosition({x, 0.8f, -20});
        box->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        box->AddComponent<engine::Rigidbody>([](engine::Rigidbody& b) {
            b.isKinematic = true;
            b.useGravity = false;
        });
        return box;
    };
    const float nose = car.transform().position().x;
    GameObject* a = blockAhead(nose + 4.5f);
    GameObject* b = blockAhead(nose + 5.5f);
    // A few frames let the physics step and the sensor notice the change before the result is
    // read. The same wait follows each move below.
    RunFrames(3);
    EXPECT_FALSE(ai.driving);
    EXPECT_EQ(ai.brakeSensitivity, 5000);
    // Moving a box to z = 400 takes it out of the sensor without destroying it, so this covers
    // leaving rather than removal. The sensor has to keep track of both boxes: clearing its state
    // at the first exit would send the car into the second one.
    a->transform().setPosition({nose + 4.5f, 0.8f, 400});
    RunFrames(3);
    EXPECT_FALSE(ai.driving) << "one is still there";
    b->transform().setPosition({nose + 5.5f, 0.8f, 400});
    RunFrames(3);
    EXPECT_TRUE(ai.driving);
    EXPECT_EQ(ai.brakeSensitivity, 2);
}

TEST_F(WaypointTrafficTest, AFarCarFadesOutWhileSeenAndIsRemovedAtTheNextCheck) {
    Build({Rectangle()}, 6, false);
    TrafficCar& car = SpawnAt(2);
    // The checks at the end need a reference that turns false once the object is destroyed. The
    // plain car, fade and life references must not be used after that.
    const engine::Ref<GameObject> carObj(&car.gameObject());
    shaderAlpha& fade = *car.GetComponent<shaderAlpha>();
    {
        engine::BuildScope scope;
        camera->setTag("MainCamera");
        camera->AddComponent<engine::Camera>();
    }
    // The camera looks at the car from 240 m west: beyond hideDistance (230 m), on screen.
    camera->transform().SetPositionAndRotation(car.transform().position() - Vec3{240, -2, 0},
                                               Quat::Euler(0, 90, 0));
    car.goBrake(false);
    InstDestroyTraffic& life = *car.GetComponent<InstDestroyTraffic>();
    // The waits add up along the once-a-second checks. At 1.02 s the fade has begun, at 1.12 s it
    // is part way, at 1.32 s it is finished, and at 2.12 s the second check has passed and the car
    // is gone.
    RunSeconds(1.02f);  // the first check, at 1 s: the fade starts
    ASSERT_TRUE(carObj);
    EXPECT_TRUE(life.goHide);
    EXPECT_TRUE(fade.isHide);
    RunSeconds(0.1f);
    EXPECT_GT(fade.Alpha_, 0.1f) << "fading over 0.2 s";
    EXPECT_LT(fade.Alpha_, 0.9f);
    RunSeconds(0.2f);
    EXPECT_TRUE(fade.hided);
    EXPECT_TRUE(carObj) << "it waits for the next once-a-second check";
    RunSeconds(0.8f);
    EXPECT_FALSE(carObj);
}

TEST_F(WaypointTrafficTest, AFarCarOffScreenGoesWithoutFading) {
    Build({Rectangle()}, 6, false);
    TrafficCar& car = SpawnAt(2);
    const engine::Ref<GameObject> carObj(&car.gameObject());
    // Here the camera object has no Camera component, so the car is beyond 230 m but not on
    // screen. The first check therefore finishes the fade at once, and the second, about 1 s
    // later, removes the car.
    camera->transform().setPosition(car.transform().position() - Vec3{240, 0, 0});
    car.goBrake(false);
    RunSeconds(1.05f);
    EXPECT_TRUE(car.GetComponent<shaderAlpha>()->hided) << "no camera sees it: the fade jumps";
    RunSeconds(1.0f);
    EXPECT_FALSE(carObj);
    EXPECT_EQ(spawner->countCars, 0);
}

TEST_F(WaypointTrafficTest, TurningWaypointSpawningOffParksTheCheckersAndRemovesTheCars) {
    Build({Rectangle()});
    RunSeconds(1);
    ASSERT_GT(spawner->countCars, 0);
    {
        engine::BuildScope scope;
        GameObject::Create("Mission")->AddComponent<SetTrafic>()->disableTraffic = true;
    }
    Frame();
    EXPECT_TRUE(TorviFastTraffic::inMission);
    // The checkers are parked far outside the loop, where they touch no waypoint and so cannot
    // offer a spawn point.
    EXPECT_EQ(spawner->posChecker->transform().position(), (Vec3{-5555, -5555, -5555}));
    // Just over a second is enough to include one of the once-a-second checks that take cars away.
    RunSeconds(1.1f);
    EXPECT_TRUE(Cars().empty());
    EXPECT_EQ(spawner->countCars, 0);
    // A car that vanished while covering a point could leave it blocked for good, so every point
    // of the loop is checked.
    for (const auto& w : Holder().waypoints)
        EXPECT_FALSE(w->disabledForSpawn)
            << "the spawn blockers let " << w->gameObject().name() << " go";
}

TEST_F(WaypointTrafficTest, ACarComingUpBehindACarStandingOnItsChainStopsShortOfIt) {
    Build({Rectangle()}, 6, false);
    GameObject& standing = PlayersCar({-100, 0.6f, -20}, 90);
    // The car is put down at y 0.6, so it gets half a second to settle before its position is
    // recorded. Otherwise the settling could count as being pushed.
    RunSeconds(0.5f);
    const Vec3 parkedAt = standing.transform().position();
    TrafficCar& car = SpawnAt(2);  // 80 m behind it, at cruise by the time it gets there
    RunSeconds(12);
    EXPECT_LT((standing.transform().position() - parkedAt).length(), 0.2f)
        << "the standing car was pushed";
    EXPECT_FALSE(car.aiControl->driving) << "it waits behind";
    // The car starts at x -180, so passing -125 shows that it really drove up to within 25 m and
    // did not just stay at its spawn point.
    EXPECT_GT(car.transform().position().x, -125) << "it came up behind";
}

TEST_F(WaypointTrafficTest, NothingSpawnsWithinTheClearRadiusOfThePlayersCar) {
    Build({Rectangle()});
    // The radius and the player's car are set before the first frame, because the first drop of
    // the checkers comes soon after the start. From x 110 the ends of the checker at 70 and 150
    // are 40 m away, inside the 50 m radius.
    spawner->clearRadius = 50;  // the whole of the east checker (x 70..150) from x 110
    PlayersCar({110, 0.6f, 20}, -90);
    RunSeconds(5);
    ASSERT_GT(spawner->countCars, 0) << "the west checker still spawns";
    for (TrafficCar* c : Cars()) {
        // The spawn waypoint is measured instead of the car, since the cars have been driving for
        // up to 5 s and may have come nearer by themselves.
        const Vec3 spawnedAt = c->GetComponent<InstDestroyTraffic>()->SP->transform().position();
        EXPECT_GT((spawnedAt - Vec3{110, 0, 20}).length(), spawner->clearRadius)
            << "spawned next to the player's car";
    }
}

TEST_F(WaypointTrafficTest, APlayersCarPutDownAmongWaypointCarsClearsThemRoundItsNewPlace) {
    // The cap equals the number of cars placed by hand, so switching the spawner on adds none and
    // the later count shows only what was removed.
    Build({Rectangle()}, 3, false);
    const engine::Ref<GameObject> a(&SpawnAt(2).gameObject());   // x -180
    const engine::Ref<GameObject> b(&SpawnAt(5).gameObject());   // x -150
    const engine::Ref<GameObject> c(&SpawnAt(30).gameObject());  // x 100
    GameObject& mine = PlayersCar({100, 0.6f, -5}, 0);
    spawner->setEnabled(true);
    RunFrames(3);
    EXPECT_TRUE(c) << "standing near a car is no reason to take it away";
    // Out of the water at an exit on the loop, between the two other cars.
    mine.transform().setPosition({-165, 0.6f, -20});
    Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c) << "a car far from the new place stays";
    EXPECT_EQ(spawner->countCars, 1);
    EXPECT_FALSE(Point(2).disabledForSpawn) << "its spawn blocker let the point go";
}

TEST_F(WaypointTrafficTest, AWaypointCarStaysWatchedByLaneTrafficWhenThePlayersCarChanges) {
    TrafficLaneManager* lanes = nullptr;
    {
        engine::BuildScope scope;
        lanes = GameObject::Create("TrafficLaneManager")->AddComponent<TrafficLaneManager>();
    }
    Build({Rectangle()}, 6, false);
    GameObject& car = SpawnAt(2).gameObject();
    // Counting the entries, rather than looking for one, also catches a car that is listed twice.
    auto watched = [&] {
        return std::count_if(lanes->TrafficMonitoredTransforms.begin(),
                             lanes->TrafficMonitoredTransforms.end(),
                             [&](const auto& t) { return t.get() == &car; });
    };
    EXPECT_EQ(watched(), 1);
    // Getting into another car starts the list afresh with that car.
    lanes->ClearMonitoredTransforms();
    Frame();
    EXPECT_EQ(watched(), 1) << "lane traffic would drive into it";
    Frame();
    EXPECT_EQ(watched(), 1) << "on the list once";
    car.GetComponent<InstDestroyTraffic>()->Remove();
    Frame();
    EXPECT_EQ(lanes->CachedTrafficMonitoredTransformCount, 0) << "a removed car leaves the list";
}

TEST_F(WaypointTrafficTest, ACheckerForgetsItsDrawOnTheMoveAndStopsWhenItsListIsGone) {
    Build({Rectangle()});
    RunSeconds(0.1f);
    checkerBox& east = *spawner->posCheckers[2];
    ASSERT_FALSE(east.waypoints.empty());
    // Index 50 is at x 140 on the westbound side, inside the east checker, so it carries the mark
    // that a checker has collected it.
    ASSERT_TRUE(Point(50).useByChecker);
    // Every collected point is covered: the checker keeps drawing...
    for (const auto& w : east.waypoints) w->disabledForSpawn = true;
    east.goChecking = true;
    east.SpawnPoint = nullptr;
    Frame();
    EXPECT_TRUE(east.goChecking);
    // ...until the spawner moves its checkers on: the draw ends with the list.
    east.Forget();
    // The draw and the marks must go together with the list: a remaining draw would run on an
    // empty list, and a remaining mark would keep the point claimed.
    EXPECT_FALSE(east.goChecking);
    EXPECT_FALSE(Point(50).useByChecker);
    // A draw asked for with nothing collected ends instead of reading past the list.
    east.goChecking = true;
    Frame();
    EXPECT_FALSE(east.goChecking);
    EXPECT_FALSE(east.SpawnPoint);
}

struct BranchCase {
    const char* name;
    int branchIndex;  // index of the branch point on the second chain
    int expectedIndex;
};

class BranchTest : public WaypointTrafficTest, public ::testing::WithParamInterface<BranchCase> {};

// A branch names a point on another chain, and the car goes on to the point after it. Branch index
// 4 leads to 5, and index 87, the last of 88, wraps to 0. The next choice simply moves along the
// new chain, to 6 or 1.
TEST_P(BranchTest, ABranchLeadsToThePointAfterTheBranchPointWrappingAtTheEnd) {
    const BranchCase& c = GetParam();
    city::WaypointChainData other = Rectangle();
    for (auto& w : other.waypoints) w.position.y = 50;  // well apart
    Build({Rectangle(), other}, 6, false);
    Point(10).Turns = {&Point(c.branchIndex, 1)};
    TrafficCar& car = SpawnAt(9);  // aims at point 10, the junction
    // The target and index are set by hand to put the car exactly at the junction, so no driving
    // time is needed.
    car.wayPoint = &Point(10);
    car.CurrentWayPoint = 10;
    car.chooseNext();
    EXPECT_TRUE(car.TurnPointNow);
    EXPECT_EQ(car.wayHolder.get(), &Holder(1));
    EXPECT_EQ(car.CurrentWayPoint, c.expectedIndex);
    EXPECT_EQ(car.wayPoint.get(), &Point(c.expectedIndex, 1));
    car.chooseNext();
    EXPECT_FALSE(car.TurnPointNow) << "after a branch the chain goes on";
    EXPECT_EQ(car.CurrentWayPoint, c.expectedIndex + 1);
}

INSTANTIATE_TEST_SUITE_P(WaypointTraffic, BranchTest,
                         ::testing::Values(BranchCase{"Inside", 4, 5},
                                           // the last point (number 88 of 88): the first next
                                           BranchCase{"LastPoint", 87, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaypointTrafficTest, AKnownPathPicksItsBranchesInOrderAndLoops) {
    city::WaypointChainData a = Rectangle(), b = Rectangle();
    for (auto& w : b.waypoints) w.position.y = 50;
    Build({a, b}, 6, false);
    Point(10).Turns = {&Point(4, 0), &Point(4, 1)};
    TrafficCar& car = SpawnAt(9);
    car.KnowPath = true;
    car.loopPath = true;
    // The entries index into Turns: 1 picks the branch on the second chain and 0 the one on the
    // first. Three passes give 1, 0 and then 1 again, because loopPath starts the list over.
    car.path = {1, 0};
    std::vector<Waypoints_Holder*> taken;
    for (int i = 0; i < 3; ++i) {
        car.wayHolder = &Holder(0);
        car.wayPoint = &Point(10);
        car.CurrentWayPoint = 10;
        // Each pass puts the car back at the junction. The flag is cleared too, because after a
        // branch the next choice follows the chain instead of branching again.
        car.TurnPointNow = false;
        car.chooseNext();
        taken.push_back(car.wayHolder.get());
    }
    EXPECT_EQ(taken, (std::vector<Waypoints_Holder*>{&Holder(1), &Holder(0), &Holder(1)}));
    EXPECT_TRUE(car.KnowPath);
}

TEST_F(WaypointTrafficTest, GoalPointsNeverGiveTheirOwnPlaceAndNearestIsOnTheGround) {
    AIChecks* checks = nullptr;
    {
        engine::BuildScope scope;
        GameObject* root = GameObject::Create("Goals");
        checks = root->AddComponent<AIChecks>();
        checks->nextId = root;
        for (Vec3 p : {Vec3{10, 0, 0}, Vec3{0, 0, 30}, Vec3{-40, 0, 0}}) {
            GameObject* g = GameObject::Create("Goal", &root->transform());
            g->transform().setPosition(p);
        }
    }
    // The root counts as a goal beside its three children, which makes four.
    ASSERT_EQ(checks->allPos.size(), 4u);
    // Nearest on the ground plane: the height of the last goal does not count.
    EXPECT_EQ(checks->getGoal(1, {0, 500, 25}), (Vec3{0, 0, 30}));
    // Mode 0 is asked repeatedly because one result would prove little. An even draw over all four
    // positions would miss the root 20 times in a row with a chance of only about 0.3%.
    for (int i = 0; i < 20; ++i) EXPECT_NE(checks->getGoal(0, {}), (Vec3{0, 0, 0}));
}

TEST_F(WaypointTrafficTest, OutsideAMissionAKnockAwayScriptRemovesItself) {
    Build({Rectangle()}, 6, false);
    TrafficCar& car = SpawnAt(2);
    car.gameObject().AddComponent<DumpAway>();
    Frame();
    DumpAway* knock = car.GetComponent<DumpAway>();
    // The script may already be gone or may only be marked for destruction after one frame; both
    // count as removed.
    EXPECT_TRUE(!knock || knock->destroyRequested());
}
