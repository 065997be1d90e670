/*
 * Runs the lane traffic manager over small hand-built road networks and checks how vehicles stop,
 * queue, wait at junctions, change mode with distance and leave the lanes. A test builds its roads
 * first, because that creates the manager which spawning and placing the player go through; then
 * it steps frames and reads the lane entries back. A vehicle's state lives in the entry of the
 * lane it is on, so tests in which vehicles change lanes keep the vehicle id and look the entry up
 * again. The parameterised suites repeat one check over a table of player positions.
 */
#include <gtest/gtest.h>

#include "engine/physics/WheelCollider.h"
#include "game/traffic/TrafficSignal.h"
#include "tests/game/traffic/TrafficFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The dead-end lane is 100 m long, so progress times 100 is the distance from its start in metres,
// and a vehicle at 0.5 is at z = 50.
class LaneSimulationTest : public TrafficFixture {
protected:
    // One straight lane north from the origin, 100 m, ending nowhere.
    void BuildDeadEnd() { Build({Road({Lane({0, 0, 0}, {0, 0, 100})})}); }
};

}  // namespace

// One player position and the blockage that a vehicle at z = 50, facing +z, should report for it.
struct PlayerCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    Vec3 player;
    BlockageType expected;
};

class PlayerAheadTest : public LaneSimulationTest,
                        public ::testing::WithParamInterface<PlayerCase> {};

// A single frame is run, so the blocked cases prove that the vehicle stops within the very update
// that sees the player, without first rolling on.
TEST_P(PlayerAheadTest, OnlyAPlayerInsideTheGapAheadStopsTheVehicle) {
    const PlayerCase& c = GetParam();
    BuildDeadEnd();
    AIVehicleLaneData& v = Spawn(0, 0, 0.5f);  // at z = 50, facing +z
    Player(c.player);
    Frame();
    EXPECT_EQ(v.LastBlockageReason, c.expected);
    if (c.expected == BlockageType::Player) {
        EXPECT_EQ(v.VehicleSpeed, 0.0f) << "it stops at once";
        EXPECT_FLOAT_EQ(v.VehicleProgress, 0.5f);
        EXPECT_EQ(manager->stats.hornsPlayed, 1) << "and honks: its horn timer starts at 0";
        // The honk has rearmed the timer, which keeps the vehicle quiet for about a second instead
        // of honking again at the next frame.
        EXPECT_GE(v.TimeUntilHornCanBeUsedAgain, 0.9f);
    } else {
        // Progress has to grow within the same frame; otherwise a vehicle that was never updated
        // would pass as unblocked.
        EXPECT_GT(v.VehicleProgress, 0.5f);
        EXPECT_EQ(manager->stats.hornsPlayed, 0);
    }
}

// Seen from z = 50, the player at z = 55 is 5 m ahead and blocks, while z = 61 is 11 m ahead and
// does not. To the side, 1.9 m still counts as on the lane and 2.5 m no longer does.
INSTANTIATE_TEST_SUITE_P(
    Lanes, PlayerAheadTest,
    ::testing::Values(PlayerCase{"FiveMetresAhead", {0, 0, 55}, BlockageType::Player},
                      PlayerCase{"AheadAtTheLaneEdge", {1.9f, 0, 55}, BlockageType::Player},
                      PlayerCase{"BesideTheLane", {2.5f, 0, 55}, BlockageType::None},
                      PlayerCase{"PastTheGap", {0, 0, 61}, BlockageType::None},
                      PlayerCase{"Behind", {0, 0, 48}, BlockageType::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The follower at z = 42 has the player 13 m ahead, which is beyond its own gap, so it can report
// the player only by way of the car in front.
TEST_F(LaneSimulationTest, AQueueBehindACarStoppedByThePlayerIsStoppedByThePlayerToo) {
    BuildDeadEnd();
    // Only the id is kept: the second spawn adds to the same lane, which may move the entries and
    // leave a reference to the first one dangling.
    const int frontId = Spawn(0, 0, 0.5f).VehicleID;
    const int followerId = Spawn(0, 0, 0.42f).VehicleID;  // 8 m behind, inside its own gap
    Player({0, 0, 55});
    RunFrames(3);
    AIVehicleLaneData* follower = Entry(followerId);
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(Entry(frontId)->LastBlockageReason, BlockageType::Player);
    EXPECT_EQ(follower->LastBlockageReason, BlockageType::Player);
    EXPECT_EQ(follower->VehicleSpeed, 0.0f);
    EXPECT_EQ(manager->stats.hornsPlayed, 2) << "the follower honks at the player as well";
}

TEST_F(LaneSimulationTest, AVehicleBehindAnotherKeepsItsDistance) {
    BuildDeadEnd();
    Spawn(0, 0, 0.9f);
    Spawn(0, 0, 0.2f);
    // Stands 30 m to the side and 60 m before the lane, so it blocks nobody; but it has to exist,
    // as nothing moves until the manager has a transform to watch.
    Player({30, 0, -60});
    RunSeconds(20);
    auto& lane = LaneOf(0, 0).ActiveAIVehicles;
    ASSERT_EQ(lane.size(), 2u);
    // Spawned first, so it comes first in the lane's list; it has run to the dead end and stays
    // there as the obstacle for the second.
    EXPECT_FLOAT_EQ(lane[0].VehicleProgress, 1.0f);
    EXPECT_EQ(lane[1].LastBlockageReason, BlockageType::AI);
    // The progress difference times 100 gives metres: the follower should stop about 10 m behind,
    // with 1 m allowed for overshoot.
    EXPECT_GE((lane[0].VehicleProgress - lane[1].VehicleProgress) * 100, 10.0f - 1.0f);
}

TEST_F(LaneSimulationTest, TheEndOfALaneWithoutJointsStopsAVehicleForGood) {
    BuildDeadEnd();
    AIVehicleLaneData& v = Spawn(0, 0, 0.97f);
    Player({30, 0, 60});
    RunSeconds(2);
    EXPECT_FLOAT_EQ(v.VehicleProgress, 1.0f);
    EXPECT_EQ(v.VehicleSpeed, 0.0f);
    EXPECT_GT(v.TimeUntilNextProgressCheck, 9.9f) << "postponed by 10 s at every update";
    // Longer than the 10 s postponement, so a vehicle that set off again once a single
    // postponement ran out would be caught.
    RunSeconds(12);
    EXPECT_EQ(v.VehicleSpeed, 0.0f);
}

// Player() is left out on purpose, since that is the call which hands the manager something to
// watch.
TEST_F(LaneSimulationTest, WithoutAMonitoredTransformSpawningWorksAndNothingMoves) {
    BuildDeadEnd();
    AIVehicleLaneData& v = Spawn(0, 0, 0.3f);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(v.VehicleProgress, 0.3f);
    EXPECT_EQ(manager->TotalAIVehicles, 1);
}

TEST_F(LaneSimulationTest, NoVehicleIsSpawnedOnAJunctionOrNearThePlayerAndNoneIsRetried) {
    // The second road is given intersection id 0, which makes it a junction; Road() defaults to -1
    // for an ordinary road.
    Build({Road({Lane({0, 0, 0}, {0, 0, 100})}), Road({Lane({0, 0, 100}, {0, 0, 110})}, 0)});
    // Calls the manager directly, because the fixture's Spawn would draw up to 50 times and report
    // the refusal as a failure.
    manager->SpawnRandomTrafficVehicle(1, 0);
    EXPECT_EQ(manager->TotalAIVehicles, 0) << "a junction road gets no vehicle";
    Player({0, 0, 99});  // 99 m from the lane's start
    manager->SpawnRandomTrafficVehicle(0, 0);
    EXPECT_EQ(manager->TotalAIVehicles, 0) << "too near the player";
    // Two metres decide it: 99 m from the lane's start is refused and 101 m accepted. The distance
    // counts from the start, so it does not matter that the player now stands just past the lane's
    // end.
    manager->TrafficMonitoredTransforms[0]->transform().setPosition({0, 0, 101});
    manager->SpawnRandomTrafficVehicle(0, 0);
    EXPECT_EQ(manager->TotalAIVehicles, 1);
}

// Roads are numbered in the order given to Build: 0 and 1 are the approaches, 2 is the junction
// with J as lane 0 and K as lane 1, and 3 holds the two exits.
TEST_F(LaneSimulationTest, AVehicleWaitsAtAJunctionUntilItsOtherLanesAreEmpty) {
    // Two approaches run into junction lane J (waits for a clear junction); lane K of the
    // same junction is busy, then empties into the exit.
    city::LaneLevelData a = Lane({0, 0, -60}, {0, 0, -6});
    city::LaneLevelData b = Lane({-3, 0, -60}, {0, 0, -6});
    // A joint is a road number followed by a lane number, so {2, 0} leads into J. The numbers must
    // agree with the order of the Build call below.
    a.JointLanes = {{2, 0}};
    b.JointLanes = {{2, 0}};
    city::LaneLevelData j = Lane({0, 0, -6}, {0, 0, 6});
    j.WaitForClearIntersection = true;
    j.JointLanes = {{3, 0}};
    city::LaneLevelData k = Lane({3, 0, -6}, {3, 0, 6});
    k.JointLanes = {{3, 1}};
    Build({Road({a}), Road({b}), Road({j, k}, 0),
           Road({Lane({0, 0, 6}, {0, 0, 200}), Lane({3, 0, 6}, {3, 0, 200})})});
    // The approach is 54 m long, so 0.999 leaves about 5 cm and the vehicle reaches the junction
    // almost at once.
    AIVehicleLaneData& waiting = Spawn(0, 0, 0.999f);
    // The entry moves to another lane's list when the vehicle drives on; the id stays the same.
    const int waitingId = waiting.VehicleID;
    // The vehicle in K sits at the end of its junction lane until its exit frees.
    Spawn(3, 1, 0.01f);
    manager->SpawnRandomTrafficVehicle(2, 1);  // refused: a junction road; put it there by hand
    TrafficLaneData& K = LaneOf(2, 1);
    K.ActiveAIVehicles.emplace_back(1, 0.5f, 0.0f, 4);
    ++K.TotalActiveAIVehicles;
    // Takes the spawned vehicle off the exit lane, so that it is not listed there as well as in K
    // and the way out of K is free.
    LaneOf(3, 1).ActiveAIVehicles.clear();
    manager->SetActiveMap(0);  // recount the roads after moving vehicles by hand
    Player({50, 0, 0});
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(LaneOf(0, 0).ActiveAIVehicles.at(0).VehicleProgress, 1.0f);
    EXPECT_EQ(LaneOf(0, 0).ActiveAIVehicles.at(0).VehicleSpeed, 0.0f) << "K is busy: it waits";
    RunSeconds(3);
    EXPECT_TRUE(K.ActiveAIVehicles.empty()) << "the vehicle in K drove on";
    // An empty approach is enough, since the vehicle may already have passed through J into the
    // exit; otherwise it is looked for in J by its id.
    bool entered = LaneOf(0, 0).ActiveAIVehicles.empty();
    for (auto& e : LaneOf(2, 0).ActiveAIVehicles) entered = entered || e.VehicleID == waitingId;
    EXPECT_TRUE(entered) << "with K empty it goes into J";
}

TEST_F(LaneSimulationTest, AJunctionWithLightsLetsTrafficInOnlyOnGreen) {
    // A crossing: the northbound approach and its junction lane, and a crossing lane east.
    city::LaneLevelData approach = Lane({0, 0, -80}, {0, 0, -6});
    approach.JointLanes = {{1, 0}};
    city::LaneLevelData north = Lane({0, 0, -6}, {0, 0, 6});
    north.JointLanes = {{2, 0}};
    // Nothing drives on this lane. It gives the junction a second crossing direction, without
    // which there would be no other phase to wait for.
    city::LaneLevelData east = Lane({-6, 0, 3}, {6, 0, 3});
    Build({Road({approach}), Road({north, east}, 0), Road({Lane({0, 0, 6}, {0, 0, 300})})}, true);
    auto* signal = world().FindObjectOfType<TrafficSignal>();
    ASSERT_NE(signal, nullptr);
    ASSERT_EQ(signal->PhaseRoads.size(), 2u) << "the junction is split by crossing direction";
    // Start in the all-red pause after the northbound green: the next green is the other phase's.
    signal->CycleOffset = signal->GreenTime;
    Spawn(0, 0, 0.99f);
    Player({60, 0, -40});
    // Gives 0 while the vehicle is still on the approach and -1 once it has left.
    auto northRoad = [&] { return LaneOf(0, 0).ActiveAIVehicles.empty() ? -1 : 0; };
    // Wait for a red on the northbound phase, then watch it wait and go at green.
    int northPhase = -1;
    // The phases list road numbers of the built network, where the two directions have been split
    // into separate roads, so the northbound phase is found by geometry: its lane starts at x = 0,
    // the eastbound one at x = -6.
    for (std::size_t p = 0; p < signal->PhaseRoads.size(); ++p)
        if (manager->ActiveMapTrafficData->RoadData[std::size_t(signal->PhaseRoads[p][0])]
                .Lanes[0]
                .StartLane.x == 0)
            northPhase = int(p);
    ASSERT_GE(northPhase, 0);
    bool sawRedWait = false;
    // The frame limit only ends the loop if the vehicle is never let in; the check on northRoad()
    // below then fails.
    for (int f = 0; f < 50 * 40 && northRoad() == 0; ++f) {
        Frame();
        if (signal->GreenPhase() != northPhase && northRoad() == 0 &&
            LaneOf(0, 0).ActiveAIVehicles[0].VehicleProgress >= 1)
            sawRedWait = true;
        // Checked right after the frame in which the vehicle left the approach, so the phase read
        // here is the one it entered on.
        if (northRoad() != 0) EXPECT_EQ(signal->GreenPhase(), northPhase) << "it went in on red";
    }
    EXPECT_TRUE(sawRedWait);
    EXPECT_EQ(northRoad(), -1) << "it went in at green";
}

// One player distance and graphics tier, with the mode and the state of the body they should lead
// to.
struct ModeCase {
    const char* name;
    float distance;
    int tier;
    int mode;
    bool collisions, interpolated, shown;
};

class ModeTest : public LaneSimulationTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, DistanceSetsTheModeAndTheBody) {
    const ModeCase& c = GetParam();
    BuildDeadEnd();
    manager->CachedGraphicsTier = c.tier;
    AIVehicleLaneData& v = Spawn(0, 0, 0.5f);
    // Level with the vehicle at z = 50, so the distance between them is the x value alone.
    Player({c.distance, 0, 50});
    Frame();
    EXPECT_EQ(v.CalculationMode, c.mode);
    VehicleTrafficData& car = Car(v.VehicleID);
    engine::Rigidbody* body = car.VehicleRigidbody.get();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->detectCollisions, c.collisions);
    EXPECT_EQ(body->interpolation == engine::RigidbodyInterpolation::Interpolate, c.interpolated);
    EXPECT_FALSE(Handler(v.VehicleID).CacheIsWheelColliderActive)
        << "on its lane it rides no wheels";
    EXPECT_EQ(car.VehicleObj->activeSelf(), c.shown);
    // Lined up by mode number so that the expected mode can pick its own counter.
    int counts[4] = {manager->CalcMode0Count, manager->CalcMode1Count, manager->CalcMode2Count,
                     manager->CalcMode3Count};
    EXPECT_EQ(counts[c.mode], 1);
    if (c.shown) {
        EXPECT_NEAR(car.VehicleObj->transform().position().z, 50, 0.5f) << "put at its lane slot";
    } else {
        EXPECT_EQ(car.VehicleObj->transform().position(), manager->DespawnCarPosition);
    }
}

// With the factor 0.58, 90 m on the lowest tier counts like 90 / 0.58 = 155 m and gives mode 2,
// and 120 m counts like 207 m and gives mode 3.
INSTANTIATE_TEST_SUITE_P(
    Lanes, ModeTest,
    ::testing::Values(ModeCase{"Near", 20, 1, 0, true, true, true},
                      ModeCase{"Middle", 100, 1, 1, true, false, true},
                      ModeCase{"Far", 160, 1, 2, false, false, true},
                      ModeCase{"Beyond200m", 210, 1, 3, false, false, false},
                      // The lowest tier shortens every distance to about 0.58 of it.
                      ModeCase{"LowestTierFar", 90, 0, 2, false, false, true},
                      ModeCase{"LowestTierBeyond", 120, 0, 3, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaneSimulationTest, AFarVehicleKeepsItsSpeedIntoARoadThatWasLongEmpty) {
    // Far roads take turns and move with the time since their last turn; the exit road
    // has been empty (and unmoved) since the start, so a vehicle coming onto it must
    // live only the time since it arrived, not the road's whole wait.
    city::LaneLevelData approach = Lane({0, 0, 0}, {0, 0, 100});
    approach.JointLanes = {{1, 0}};
    Build({Road({approach}), Road({Lane({0, 0, 100}, {0, 0, 200})})});
    AIVehicleLaneData& v = Spawn(0, 0, 0.5f);
    const int id = v.VehicleID;
    Player({1000, 0, 0});
    // 75 m at 15 m/s: the last 50 m of the approach, 25 m of the exit (less what a
    // far turn of four frames loses at the end of the approach, up to 1 m).
    RunSeconds(5);
    AIVehicleLaneData* onExit = Entry(id);
    ASSERT_NE(onExit, nullptr);
    EXPECT_EQ(onExit->CalculationMode, 3);
    ASSERT_EQ(LaneOf(1, 0).ActiveAIVehicles.size(), 1u);
    // The approach takes 50 / 15 = 3.3 s, leaving 1.7 s or 25 m on the exit. Charging the exit
    // road's whole wait to the vehicle would put it some 50 m further on, far outside the
    // tolerance.
    EXPECT_NEAR(onExit->VehicleProgress * 100, 24.5f, 1.5f);
}

TEST_F(LaneSimulationTest, AFarVehicleComesBackAtItsLaneSlotWhenThePlayerNears) {
    BuildDeadEnd();
    AIVehicleLaneData& v = Spawn(0, 0, 0.2f);
    GameObject* player = Player({400, 0, 0});
    RunSeconds(1);
    ASSERT_EQ(v.CalculationMode, 3);
    EXPECT_GT(v.VehicleProgress, 0.2f) << "far vehicles keep driving on the straight line";
    // Follows the vehicle's present progress, so the player ends up 10 m beside it wherever it has
    // got to.
    player->transform().setPosition({10, 0, v.VehicleProgress * 100});
    RunSeconds(0.6f);
    EXPECT_LT(v.CalculationMode, 3);
    GameObject* car = Car(v.VehicleID).VehicleObj.get();
    EXPECT_TRUE(car->activeSelf());
    EXPECT_NEAR(car->transform().position().z, v.VehicleProgress * 100, 1.0f);
    // The ground box is 1 m high and centred at y = -0.5, so its top is at 0 and the car's height
    // is just its ride height.
    EXPECT_NEAR(car->transform().position().y, Car(v.VehicleID).RideHeight, 0.05f)
        << "aligned to the ground";
}

TEST_F(LaneSimulationTest, AVehicleSitsOnTheRoadSurfaceWhereverItIs) {
    Build({Road({Lane({0, 0, 0}, {0, 0, 100})})});
    GameObject* platform = GameObject::Create("Platform");
    platform->transform().setPosition({0, 0.5f, 60});
    platform->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        // Centred at y = 0.5, the platform has its top at 1.0 and reaches from z = 45 to 75. The
        // vehicle starts at 55 and is still on it after half a second, while its lane runs at y =
        // 0.
        b.size = {10, 1, 30};
    });
    AIVehicleLaneData& v = Spawn(0, 0, 0.55f);
    Player({20, 0, 60});
    RunSeconds(0.5f);
    GameObject* car = Car(v.VehicleID).VehicleObj.get();
    EXPECT_NEAR(car->transform().position().y, 1.0f + Car(v.VehicleID).RideHeight, 0.1f);
    EXPECT_GT(engine::Dot(car->transform().forward(), Vec3::forward()), 0.99f);
}

TEST_F(LaneSimulationTest, ATrafficCarTakenByThePlayerLeavesTheLanes) {
    BuildDeadEnd();
    AIVehicleLaneData& v = Spawn(0, 0, 0.5f);
    const int id = v.VehicleID;
    Player({10, 0, 40});
    Frame();
    // Hiding the object is the only sign the manager gets; the frames after it must drop the lane
    // entry and not show the car again.
    Car(id).VehicleObj->SetActive(false);  // what getting into it does
    RunFrames(2);
    EXPECT_TRUE(LaneOf(0, 0).ActiveAIVehicles.empty());
    EXPECT_FALSE(Car(id).VehicleObj->activeSelf()) << "it stays hidden";
    EXPECT_EQ(manager->CalcMode0Count + manager->CalcMode1Count, 0);
}
