// Lane traffic as the open world builds it: the network from the city's lane
// data, the drive scene's spawner starting traffic, and taking a traffic car.
#include <gtest/gtest.h>

#include <set>

#include "content/cars/CarDetail.h"
#include "content/city/CityLevel.h"
#include "content/city/RoadIndex.h"
#include "content/scenes/Scenes.h"
#include "content/traffic/LoopWalls.h"
#include "content/traffic/TrafficNetwork.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rewind/RigidbodyRewindBody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/drive/CheckCarDrive.h"
#include "game/drive/SelectCar.h"
#include "game/drive/carID.h"
#include "game/menus/MainMenu.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/run/RunState.h"
#include "game/traffic/InstDestroyTraffic.h"
#include "game/traffic/TorviFastTraffic.h"
#include "game/traffic/TorviWallBuilder.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSignal.h"
#include "tests/game/traffic/TrafficFixture.h"

using engine::GameObject;
using engine::Vec3;

// Checks the network built from the real city data, so a change to the city's lanes can make it
// fail as well as a change to the builder.
TEST(TrafficNetwork, EachJunctionRoadCrossesOneWayAndEveryJointLeadsOnFromTheLanesEnd) {
    traffic::TrafficNetwork net = traffic::BuildTrafficNetwork(city::CityLevel().TrafficData);
    ASSERT_FALSE(net.maps.empty());
    const MapTrafficData& map = net.maps[0];
    int joints = 0;
    for (std::size_t r = 0; r < map.RoadData.size(); ++r) {
        const TrafficRoadData& road = map.RoadData[r];
        // Holds true for a lane running mainly along z and false for one mainly along x, so more
        // than one element means that the road mixes the two.
        std::set<bool> alongZ;
        for (const TrafficLaneData& lane : road.Lanes) {
            EXPECT_EQ(lane.RoadID, int(r));
            // The lane's direction at its start, as a world vector; the larger of its x and z
            // parts decides the axis.
            Vec3 f = lane.Bezier.CachedDir[0] * Vec3::forward();
            if (road.IntersectionID >= 0) alongZ.insert(std::fabs(f.z) >= std::fabs(f.x));
            for (const JointLaneData& j : lane.JointLanes) {
                // at() throws on a road or lane number out of range, so a joint into nowhere fails
                // the test instead of reading past the end.
                const TrafficLaneData& next =
                    map.RoadData.at(std::size_t(j.RoadID)).Lanes.at(std::size_t(j.LaneID));
                EXPECT_LT(engine::Distance(next.StartLane, lane.EndLane), 0.5f)
                    << "road " << r << " continues where it ends";
                ++joints;
            }
        }
        EXPECT_LE(alongZ.size(), 1u) << "junction road " << r << " mixes crossing directions";
    }
    // Without joints or junctions the loops would have nothing to check and the test would pass
    // empty.
    EXPECT_GT(joints, 0);
    EXPECT_FALSE(net.junctions.empty());
    for (const traffic::JunctionPlan& j : net.junctions)
        for (const auto& phase : j.PhaseRoads)
            for (int road : phase)
                EXPECT_EQ(map.RoadData[std::size_t(road)].IntersectionID, j.IntersectionID);
}

TEST(TrafficNetwork, AJointToALaneThatDoesNotExistIsLeftOutWithAnError) {
    city::MapLevelData map;
    city::RoadLevelData road;
    city::LaneLevelData lane;
    lane.EndLane = {0, 0, 10};
    // The only road is number 0, so {5, 0} leads nowhere, while {0, 0} leads back into this same
    // lane and is valid. Just the first may be dropped.
    lane.JointLanes = {{5, 0}, {0, 0}};
    road.Lanes = {lane};
    map.RoadData = {road};
    engine::LogCapture log;
    traffic::TrafficNetwork net = traffic::BuildTrafficNetwork({map});
    EXPECT_TRUE(log.containsPart("continues into road 5 lane 0, which does not exist"));
    ASSERT_EQ(net.maps[0].RoadData[0].Lanes[0].JointLanes.size(), 1u);
    // The count is stored apart from the list and has to follow it when a joint is left out.
    EXPECT_EQ(net.maps[0].RoadData[0].Lanes[0].JointLaneCount, 1);
}

namespace {

// Loads the whole drive scene with its systems, so the tests see traffic started by the scene's
// own spawner and not placed by hand.
class OpenWorldTrafficTest : public testing_support::TestWorld {
protected:
    // Order matters: the systems, car resources and scenes are registered and the drive's settings
    // made before the scene loads. The few frames after it let the spawner start the car and the
    // traffic.
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
        // A fixed seed makes the random draws of the traffic repeatable from run to run.
        engine::Random::InitState(11);
        engine::Time::setTimeScale(1.25f);
        world().AddSystem<engine::PhysicsWorld>();
        engine::RegisterRigidbodyRewind();
        content::RegisterCarResources(world());
        world().AddSystem<engine::InputSystem>(world());
        world().AddSystem<engine::AudioSystem>(true);
        engine::AudioClips::RegisterGeneratedSounds();
        scenes::RegisterScenes(world());
        Config::freeRide = true;
        // Comes after the default settings and right before the load, so what a derived fixture
        // sets here has the last word.
        BeforeLoad();
        world().LoadScene(2);
        RunFrames(3);
        spawner = GameObject::Find("MoveOn")->GetComponent<SelectCar>();
        manager = TrafficLaneManager::Instance.get();
    }

    // How the drive was started, for a fixture of its own.
    virtual void BeforeLoad() {}

    // Both are found anew for each test and belong to the loaded scene, so nothing here deletes
    // them.
    SelectCar* spawner = nullptr;
    TrafficLaneManager* manager = nullptr;
};

// A level of the carousel, as its card's PLAY starts it.
class CarouselLevelTrafficTest : public OpenWorldTrafficTest {
protected:
    // These settings must be in place before the scene is loaded, since they decide what it is
    // built with.
    void BeforeLoad() override {
        Config::multiplayer = true;
        Config::mapNumber = 1;
    }
    // The run's state outlives the world, so it is reset again once the world is gone, for the
    // tests that follow.
    void TearDown() override {
        OpenWorldTrafficTest::TearDown();
        RunState::Reset();
    }
};

}  // namespace

TEST_F(OpenWorldTrafficTest, TheSpawnerStartsVariedTrafficAroundThePlayersCar) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(spawner->AiCount, 240);
    EXPECT_EQ(manager->CachedActiveMap, 0);
    ASSERT_EQ(manager->TrafficMonitoredTransforms.size(), 1u);
    // Traffic measures its distances from what it watches, so this has to be the very object the
    // player drives.
    EXPECT_EQ(manager->TrafficMonitoredTransforms[0].get(), &spawner->car->gameObject());
    // Junction roads and spots near the car refuse their draws, and no draw is retried.
    EXPECT_GT(manager->TotalAIVehicles, 10);
    EXPECT_LT(manager->TotalAIVehicles, spawner->AiCount);
    // Vehicles of the same look share an object name, so the number of different names is the
    // number of looks.
    std::set<std::string> looks;
    for (const VehicleTrafficData& car : manager->CarObjects) looks.insert(car.VehicleObj->name());
    EXPECT_GE(looks.size(), 3u);
    EXPECT_FALSE(world().FindObjectsOfType<TrafficSignal>().empty());
    RunSeconds(5);
    EXPECT_GT(manager->CalcMode0Count + manager->CalcMode1Count + manager->CalcMode2Count, 0);
}

// A junction's signal heads stand at the kerb, off the carriageway however wide
// it is (an open paved floor is none), and the lanes of one way in share one head.
TEST_F(OpenWorldTrafficTest, SignalHeadsStandBesideTheRoadOnePerWayIn) {
    // The road surfaces are indexed from the same level data the scene was built from, which lets
    // a head's position be compared with the carriageway.
    const city::LevelData& level = city::CityLevel();
    const city::RoadIndex roads(level.roads);
    const auto signals = world().FindObjectsOfType<TrafficSignal>();
    ASSERT_FALSE(signals.empty());
    int heads = 0;
    for (TrafficSignal* signal : signals) {
        // Kept for one signal at a time, so heads of neighbouring junctions are not compared with
        // each other.
        std::vector<engine::Transform*> placed;
        for (engine::Transform* child : signal->transform().children()) {
            if (child->gameObject().name() != "Signal") continue;
            ++heads;
            const engine::Vec3 at = child->position();
            // A negative result means that no road surface lies under the head; otherwise it is an
            // index into the level's roads.
            const int under = roads.SurfaceAt(at, 0.0f, 2.0f);
            EXPECT_TRUE(under < 0 || level.roads[std::size_t(under)].kind == "arena")
                << "a head on the road at " << at.x << "," << at.z;
            // A head facing the oncoming traffic has the road to one side of it. Which side is
            // left open, so a point 1.5 m out is tried both ways.
            const engine::Vec3 kerbward = child->right();  // it faces the traffic coming in
            EXPECT_TRUE(roads.OnRoad(at + kerbward * 1.5f, 0.5f, 2.0f) ||
                        roads.OnRoad(at - kerbward * 1.5f, 0.5f, 2.0f))
                << "a head away from the road at " << at.x << "," << at.z;
            // Two heads may stand within 3 m of each other only if they face different ways: a dot
            // product below 0.9 means more than about 26 degrees apart.
            for (engine::Transform* other : placed)
                EXPECT_TRUE(engine::Distance(other->position(), at) > 3.0f ||
                            engine::Dot(other->forward(), child->forward()) < 0.9f)
                    << "two heads for one way in at " << at.x << "," << at.z;
            placed.push_back(child);
        }
    }
    EXPECT_GT(heads, 0);
}

TEST_F(OpenWorldTrafficTest, LeavingTheCarAndTakingATrafficCarMoveWhatTrafficWatches) {
    spawner->ExitCar();
    RunFrames(2);
    // The count must still be one: the walker takes the place of the car in the list and does not
    // join it.
    ASSERT_EQ(manager->TrafficMonitoredTransforms.size(), 1u);
    GameObject* walker = spawner->playerSingle.get();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(manager->TrafficMonitoredTransforms[0].get(), walker);

    // Walk up to the traffic car nearest the driver (a far one is switched off) and get in.
    int takenId = -1;
    // Keeps the index of the closest visible car so far. The index is also the vehicle id, which
    // is what the lanes are searched for later.
    for (std::size_t i = 0; i < manager->CarObjects.size(); ++i) {
        GameObject* car = manager->CarObjects[i].VehicleObj.get();
        if (!car || !car->activeSelf()) continue;
        if (takenId < 0 ||
            engine::Distance(car->transform().position(), walker->transform().position()) <
                engine::Distance(
                    manager->CarObjects[std::size_t(takenId)].VehicleObj->transform().position(),
                    walker->transform().position()))
            takenId = int(i);
    }
    ASSERT_GE(takenId, 0) << "no traffic car near the driver";
    GameObject* world0 = manager->CarObjects[std::size_t(takenId)].VehicleObj.get();
    CheckCarDrive* check = spawner->checkCarDrive.get();
    // Stands in for walking up to the car. It has to come before GoInCar, which takes its car from
    // those on offer.
    check->AddCar(*world0);
    spawner->GoInCar();
    ASSERT_TRUE(spawner->inCar);
    GameObject* driven = &spawner->currentCar->gameObject();
    // The player drives a separate object named after the traffic car's id, while the traffic car
    // itself is only hidden.
    EXPECT_EQ(driven->name(), "traffic" + std::to_string(world0->GetComponent<carID>()->id));
    EXPECT_FALSE(world0->activeSelf());
    EXPECT_EQ(manager->TrafficMonitoredTransforms[0].get(), driven);
    // The manager drops the hidden car from the lanes in its own update, so it needs some frames
    // first.
    RunFrames(3);
    int onLanes = 0;
    for (const auto& road : manager->ActiveMapTrafficData->RoadData)
        for (const auto& lane : road.Lanes)
            for (const auto& e : lane.ActiveAIVehicles) onLanes += e.VehicleID == takenId;
    EXPECT_EQ(onLanes, 0) << "the taken car left the lanes";
    spawner->ExitCar();
    RunFrames(2);
    // Getting out must not bring the original back, or it would stand there next to the car just
    // left.
    EXPECT_FALSE(world0->activeSelf()) << "an entered traffic car stays hidden";
}

TEST_F(OpenWorldTrafficTest, TrafficComingUpBehindTheStandingPlayerStopsAndHonks) {
    RunSeconds(3);
    spawner->car->setVelocity({});
    engine::Rigidbody& car = *spawner->car;
    // Made kinematic after its speed is cleared, so neither forces nor a push from traffic can
    // move the car that the distances are measured to.
    car.isKinematic = true;  // the player stands still
    const Vec3 at = car.transform().position();
    // The lane the car stands on, and a traffic car put up to 30 m behind it there.
    TrafficLaneData* lane = nullptr;
    float progress = 0;
    // Walks each lane in steps of 0.01 and takes the first point within 1 m of the car, leaving
    // out junction roads. Once a lane is found the loop condition stops further sampling. The
    // car's height is replaced by 0, so only the distance on the ground counts.
    for (auto& road : manager->ActiveMapTrafficData->RoadData)
        for (auto& l : road.Lanes)
            for (float t = 0; t <= 1 && !lane; t += 0.01f)
                if (road.IntersectionID < 0 &&
                    engine::Distance(l.Bezier.GetPosition(t, true), {at.x, 0, at.z}) < 1.0f) {
                    lane = &l;
                    progress = t;
                }
    ASSERT_NE(lane, nullptr) << "the car spawns on a lane";
    const float length = lane->Bezier.GetLength(10, false);
    // From outside its gap: it drives up before it stops.
    const float behind = std::min(30.0f, progress * length);
    // More than the 10 m gap, so the vehicle starts unblocked and the test sees it drive up and
    // brake. A car standing nearer than that to its lane's start would leave no room.
    ASSERT_GT(behind, 12.0f);
    AIVehicleLaneData* moved = nullptr;
    for (auto& road : manager->ActiveMapTrafficData->RoadData)
        for (auto& l : road.Lanes)
            if (!moved && !l.ActiveAIVehicles.empty()) {
                // Copied before the erase, which destroys the entry in its old lane. The first
                // vehicle found anywhere is used, and the vehicle counts of both lanes change
                // along with their lists.
                AIVehicleLaneData e = l.ActiveAIVehicles.front();
                l.ActiveAIVehicles.erase(l.ActiveAIVehicles.begin());
                --l.TotalActiveAIVehicles;
                // Metres become a share of the lane: on a 100 m lane with the car at 0.5, 30 m
                // behind is 0.5 - 0.3 = 0.2.
                e.VehicleProgress = progress - behind / length;
                e.VehicleSpeed = 1;
                lane->ActiveAIVehicles.push_back(e);
                ++lane->TotalActiveAIVehicles;
                moved = &lane->ActiveAIVehicles.back();
            }
    // Read at once, because the pointer goes into the lane's list and is good only until that list
    // changes. After the run the entry is looked up again by this id.
    const int id = moved->VehicleID;
    manager->SetActiveMap(0);  // count the roads again after the move by hand
    const int hornsBefore = manager->stats.hornsPlayed;
    RunSeconds(6);
    AIVehicleLaneData* v = nullptr;
    for (auto& e : lane->ActiveAIVehicles)
        if (e.VehicleID == id) v = &e;
    ASSERT_NE(v, nullptr) << "it is still on the player's lane";
    EXPECT_EQ(v->LastBlockageReason, BlockageType::Player);
    EXPECT_EQ(v->VehicleSpeed, 0.0f);
    // Progress turned back into metres between the vehicle and the point where the player's car
    // stands.
    const float gap = (progress - v->VehicleProgress) * length;
    EXPECT_GT(gap, 4.0f) << "it stops short of the car";
    // The 10 m gap with half a metre to spare.
    EXPECT_LE(gap, 10.5f);
    EXPECT_GT(manager->stats.hornsPlayed, hornsBefore) << "and honks";
}

// The waypoint traffic comes round the city's loops near the camera: the district's
// loop is a block east of the first spawn.
TEST_F(OpenWorldTrafficTest, WaypointCarsDriveTheLoopNearTheCameraAndLaneTrafficWatchesThem) {
    // Unlike the lane traffic, these cars follow the waypoint chains and appear around the camera,
    // so the checks below measure from the camera and not from the player's car.
    auto* waypoints = world().FindObjectOfType<TorviFastTraffic>();
    ASSERT_NE(waypoints, nullptr);
    EXPECT_EQ(waypoints->wayholders.size(), city::CityLevel().waypointChains.size());
    RunSeconds(6);
    std::vector<TrafficCar*> cars = world().FindObjectsOfType<TrafficCar>();
    ASSERT_FALSE(cars.empty());
    // The running count has to match the cars that really exist, because it is what is held
    // against the maximum.
    EXPECT_EQ(waypoints->countCars, int(cars.size()));
    EXPECT_LE(waypoints->countCars, waypoints->maxCount);
    const engine::Vec3 camera = waypoints->PlayerCamera->transform().position();
    // Cars may be removed during the next seconds. The references then turn false and the loop
    // below skips them.
    std::vector<std::pair<engine::Ref<GameObject>, engine::Vec3>> before;
    for (TrafficCar* car : cars) {
        EXPECT_LT((car->transform().position() - camera).length(), waypoints->hideDistance);
        EXPECT_NE(std::find_if(manager->TrafficMonitoredTransforms.begin(),
                               manager->TrafficMonitoredTransforms.end(),
                               [&](const auto& t) { return t.get() == &car->gameObject(); }),
                  manager->TrafficMonitoredTransforms.end())
            << "lane traffic stops behind it as behind the player";
        before.emplace_back(&car->gameObject(), car->transform().position());
    }
    RunSeconds(3);
    // Only the farthest car has to pass 10 m, since others may be held up on the way.
    float farthest = 0;
    for (const auto& [car, at] : before)
        if (car) farthest = std::max(farthest, (car->transform().position() - at).length());
    EXPECT_GT(farthest, 10.0f) << "they drive along their loop";
}

TEST_F(OpenWorldTrafficTest, TheWallBuilderLinesALoopOfTheDriveAndNamesOneItDoesNotHave) {
    TorviWallBuilder* walls = traffic::BuildLoopWalls(world(), 2);
    ASSERT_NE(walls, nullptr);
    const auto& points = walls->wayholder->waypoints;
    // As many walls as points means that the loop is closed: an open chain would have one fewer.
    ASSERT_EQ(walls->walls.size(), points.size()) << "one wall a gap, round the loop";
    const Vec3 a = points[0]->transform().position(), b = points[1]->transform().position();
    EXPECT_LT((walls->walls[0]->transform().position() - (a + b) * 0.5f).length(), 0.01f);
    engine::LogCapture log;
    // An unknown loop number gives back null and logs the name it looked for, so a caller has to
    // check the result.
    EXPECT_EQ(traffic::BuildLoopWalls(world(), 99), nullptr);
    EXPECT_TRUE(log.contains("Loop walls: this scene has no waypoint loop w99"));
}

// The same scene as in the other tests but with a carousel level's settings, so the missing
// waypoint traffic comes from those settings alone.
TEST_F(CarouselLevelTrafficTest, ALevelOfTheCarouselHasNoWaypointTrafficOnItsLoops) {
    EXPECT_EQ(world().FindObjectOfType<TorviFastTraffic>(true), nullptr)
        << "races and timed tasks have their own opponents on the loops";
    EXPECT_EQ(GameObject::Find("WaypointTraffic"), nullptr);
}

// What a far-away camera would not make out is left out: a junction's signal heads
// past a couple of hundred metres, and a traffic car's hazard lamps with the car.
TEST_F(OpenWorldTrafficTest, SignalHeadsAndHazardLampsAreLeftOutFarAway) {
    const auto signals = world().FindObjectsOfType<TrafficSignal>();
    ASSERT_FALSE(signals.empty());
    auto* group = signals[0]->gameObject().GetComponent<engine::LODGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->lodCount(), 1);
    // A renderer that is not in the group would still be drawn at any distance, so the group must
    // hold as many as there are below the signal.
    EXPECT_EQ(group->GetLODs()[0].renderers.size(),
              signals[0]->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true).size());
    GameObject* eye = GameObject::Create("Eye");
    auto* camera = eye->AddComponent<engine::Camera>();
    // Set explicitly because the level depends on how large the group looks on screen, and so on
    // the field of view as well as the distance.
    camera->fieldOfView = 62;
    const engine::Vec3 heads = group->WorldReferencePoint();
    // The heads are still drawn at 200 m and gone at 400 m, so the cut-off may lie anywhere
    // between the two.
    const struct {
        float distance;
        bool drawn;
    } cases[] = {{30, true}, {200, true}, {400, false}, {1500, false}};
    for (const auto& c : cases) {
        eye->transform().setPosition(heads + engine::Vec3{c.distance, 2, 0});
        // The group has one level, number 0, so any other result means that nothing is drawn.
        EXPECT_EQ(group->LevelFor(*camera) == 0, c.drawn) << c.distance << " m away";
    }

    ASSERT_FALSE(manager->CarObjects.empty());
    GameObject* car = manager->CarObjects[0].VehicleObj.get();
    ASSERT_NE(car, nullptr);
    auto* detail = car->GetComponent<content::CarDetail>();
    ASSERT_NE(detail, nullptr);
    // The level is set directly, so the check does not depend on where the car or a camera happens
    // to be.
    detail->Show(content::CarDetail::Level::Hidden);
    // Both sets are checked, since either the lit or the unlit lamps could be left showing on
    // their own.
    for (const char* lamps : {"HazardsOff", "HazardsOn"}) {
        engine::Transform* t = car->transform().Find(lamps);
        ASSERT_NE(t, nullptr) << lamps;
        for (auto* r : t->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            EXPECT_FALSE(r->enabled()) << lamps << " drawn with the car too far away to draw";
    }
}
