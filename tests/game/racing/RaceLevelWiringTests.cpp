// A carousel level as the driving scene builds it: the grid, the cars, the
// hand-over of the player's car, the hold and the countdown.
#include "content/city/LaneCurve.h"
#include "content/traffic/TrafficScene.h"
#include "game/traffic/TrafficLaneManager.h"
#include "tests/game/racing/RaceFixture.h"

using engine::GameObject;

namespace {

// Builds whole levels through the scene's builders and checks that race, spawner, pause screen,
// tracker and cars refer to one another, then that the countdown and F7 hand the controls over and
// back. Config is read during the build, so a test that needs another mode or map sets it first.
// Most tests go through BuildLevel, which fills the fixture's race and tracker. The last two call
// the builders themselves to pass in a city, and so reach the race through the drive's services.
class RaceLevelWiring : public RaceFixture {};

TEST_F(RaceLevelWiring, TheLevelPutsFourOpponentsAndThePlayersCarOnTheGrid) {
    BuildLevel(Plan(races::Task::Race, 2));
    ASSERT_TRUE(race);
    ASSERT_TRUE(GameObject::Find("AILevel"));
    ASSERT_EQ(race->cars.size(), 4u);
    for (std::size_t i = 0; i < race->cars.size(); ++i) {
        TorviAI* ai = race->cars[i].get();
        ASSERT_TRUE(ai);
        // Names count from 1 while the list counts from 0: cars[0] is "Opponent 1".
        EXPECT_EQ(ai->gameObject().name(), "Opponent " + std::to_string(i + 1));
        // The player's car model, driven through its controller.
        ASSERT_TRUE(ai->car);
        EXPECT_TRUE(ai->car->AIController);
        // The link runs both ways: the driver knows its car, and the car's controller knows its
        // driver.
        EXPECT_EQ(ai->car->AiCar.get(), ai);
        EXPECT_EQ(ai->wayHolder.get(), race->wayholder.get());
    }
    // The spawner made no car; the level's car was handed to it and to the race.
    ASSERT_TRUE(spawner->firstCar);
    ASSERT_TRUE(tracker);
    // Spawner, tracker and pause screen must all hold the same car; otherwise one of them would
    // act on a car the player is not driving.
    EXPECT_EQ(&tracker->gameObject(), spawner->firstCar.get());
    EXPECT_EQ(pause->car.get(), tracker->car.get());
    EXPECT_EQ(tracker->mapManager.get(), race);
    EXPECT_EQ(tracker->wayHolder.get(), race->wayholder.get());
    EXPECT_EQ(tracker->WinScore, race->winScore);
    int controllers = 0;
    for (GameObject* go : world().AllObjects())
        controllers += go->GetComponent<engine::RCC_CarControllerV3>() != nullptr;
    // Four opponents and the player's car make five. A sixth controller would mean that the
    // spawner had made a car of its own.
    EXPECT_EQ(controllers, 5);
    // Everyone behind the start line, the player in the last row.
    engine::Vec3 line = race->wayholder->objectAt(0)->transform().position();
    float playerBehind = engine::Distance(spawner->firstCar->transform().position(), line);
    // These are straight distances to point 0, the start line, so each opponent has to stand
    // nearer to it than the player.
    for (auto& ai : race->cars)
        EXPECT_LT(engine::Distance(ai->transform().position(), line), playerBehind);
}

TEST_F(RaceLevelWiring, TheCitysTrafficKeepsOffTheTrack) {
    BuildLevel(Plan(races::Task::Race));
    // The city's lanes: one along the loop's first side (z = -2.5, eastward), one far off.
    auto lane = [](engine::Vec3 from, engine::Vec3 to) {
        city::LaneLevelData l;
        l.StartLane = from;
        l.EndLane = to;
        // Called once both ends are set, as the ends are all it has to work from.
        city::StoreLaneRotations(l);
        city::RoadLevelData road;
        road.RoadObj = "Road";
        road.Lanes = {l};
        return road;
    };
    city::LevelData city;
    city.TrafficData.resize(1);
    // The loop's first side heads along +x with its points shifted 2.5 m to the right, which is z
    // = -2.5. The first lane therefore runs right along the track, while the second lies far
    // outside the 120 m square.
    city.TrafficData[0].RoadData = {lane({10, 0, -2.5f}, {110, 0, -2.5f}),
                                    lane({300, 0, 300}, {400, 0, 300})};
    TrafficLaneManager* lanes = TrafficLaneManager::Instance.get();
    ASSERT_TRUE(lanes);
    traffic::ConfigureLaneTraffic(*lanes, world(), city);
    Frame();
    // Both roads are still in the data: a lane on the track is marked as kept clear, not removed.
    ASSERT_EQ(lanes->TrafficData[0].RoadData.size(), 2u);
    EXPECT_TRUE(lanes->TrafficData[0].RoadData[0].KeptClear);
    EXPECT_FALSE(lanes->TrafficData[0].RoadData[1].KeptClear);
}

TEST_F(RaceLevelWiring, TheCountdownHoldsEveryoneUntilGo) {
    BuildLevel(Plan(races::Task::Race));
    Frame();
    engine::RCC_CarControllerV3& car = *tracker->car;
    // The player's car is held by the same flag that marks a computer-driven car, and it is
    // cleared at go.
    EXPECT_TRUE(car.AIController);
    EXPECT_EQ(car.handbrakeInput, 1);
    for (auto& ai : race->cars) EXPECT_EQ(ai->car->handbrakeInput, 1);
    // "3", "2", "1" in turn, one at a time.
    const char* shownAt[] = {"PreStart3", "PreStart2", "PreStart1"};
    // waitingTime runs downwards. For i = 0 the loop stops once it is below 3 and "3" must show;
    // for i = 1 below 2, and for i = 2 below 1.
    for (int i = 0; i < 3; ++i) {
        while (race->waitingTime >= 3 - i) Frame();
        // Comparing with k == i checks the hidden numbers as well as the one shown.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Shown(shownAt[k]), k == i) << i << " " << k;
        EXPECT_TRUE(race->waitAfterStart);
        EXPECT_TRUE(car.AIController);
    }
    RunToGo();
    // RunToGo gives up after 1000 frames, so this line catches a countdown that does not end.
    EXPECT_FALSE(race->waitAfterStart);
    EXPECT_FALSE(car.AIController);
    EXPECT_EQ(car.handbrakeInput, 0);
    for (auto& ai : race->cars) EXPECT_EQ(ai->car->handbrakeInput, 0);
    for (const char* name : shownAt) EXPECT_FALSE(Shown(name));
}

TEST_F(RaceLevelWiring, ModeFourStartsWithoutACountdown) {
    // Set before the build, because the race takes its mode from Config as it starts.
    Config::mapMode = 4;
    BuildLevel(Plan(races::Task::Race));
    Frame();
    EXPECT_FALSE(race->waitAfterStart);
    EXPECT_FALSE(tracker->car->AIController);
    EXPECT_EQ(tracker->car->handbrakeInput, 0);
    for (auto& ai : race->cars) EXPECT_EQ(ai->car->handbrakeInput, 0);
    // A long further run shows that no countdown begins late.
    RunFrames(250);
    EXPECT_FALSE(Shown("PreStart1"));
}

TEST_F(RaceLevelWiring, F7PutsTheComputerAtThePlayersWheelAndGivesItBack) {
    BuildLevel(Plan(races::Task::Race));
    RunToGo();
    GameObject& car = *spawner->firstCar;
    // The driver component must be absent at first, so that finding it later proves the key added
    // it.
    ASSERT_FALSE(car.GetComponent<TorviAI>());
    PressKey("f7");
    TorviAI* driver = car.GetComponent<TorviAI>();
    ASSERT_TRUE(driver);
    EXPECT_TRUE(tracker->car->AIController);
    EXPECT_EQ(driver->wayHolder.get(), race->wayholder.get());
    RunSeconds(2);
    EXPECT_GT(tracker->car->speed, 10);  // it drives off
    EXPECT_TRUE(tracker->car->AIController);
    PressKey("f7");
    // The second press takes the component off the car, so the driver pointer must not be used
    // from here on.
    EXPECT_FALSE(car.GetComponent<TorviAI>());
    EXPECT_FALSE(tracker->car->AIController);
}

TEST_F(RaceLevelWiring, TheCarouselLevelTakesItsTrackFromTheCitysChains) {
    city::LevelData city;
    // The sides differ so that the chains can be told apart by size: at 20 m spacing they have 20,
    // 28 and 24 points.
    city.waypointChains = {SquareLoop(100, 20), SquareLoop(140, 20), SquareLoop(120, 20)};
    city.waypointChains[1].name = "Second";
    // Maps count from 1, so map 2 takes the chain at index 1, the one renamed above.
    Config::mapNumber = 2;
    Config::mapMode = 2;  // the card's mode: a time task
    {
        // Objects made inside the scope wake together when it closes, so the drive and its level
        // are fully linked by then.
        engine::BuildScope scope;
        engine::GameObject::Create("Ground")->AddComponent<engine::BoxCollider>()->size = {1000, 1,
                                                                                           1000};
        drive = scenes::BuildDriveGameplay(world());
        scenes::BuildCarouselLevel(drive, city);
    }
    CarsPositions& r = *drive.services.race;
    EXPECT_TRUE(r.isTime);
    EXPECT_FALSE(r.isRacing);
    ASSERT_TRUE(r.wayholder);
    EXPECT_EQ(r.wayholder->name(), "Track Second");
    EXPECT_EQ(r.wayholder->waypoints.size(), city.waypointChains[1].waypoints.size());
    EXPECT_GT(r.TimeLimiter, 0);
    // Only the range of the time limit is checked, not its exact value.
    EXPECT_LE(r.TimeLimiter, 750);
}

TEST_F(RaceLevelWiring, ACityWithoutChainsDrivesWithoutARace) {
    {
        engine::BuildScope scope;
        drive = scenes::BuildDriveGameplay(world());
        scenes::BuildCarouselLevel(drive, city::LevelData{});
    }
    Frame();
    EXPECT_FALSE(GameObject::Find("AILevel"));
    // The race service itself still exists without a track; it just has no player to follow.
    EXPECT_FALSE(drive.services.race->playerPos);
}

}  // namespace
