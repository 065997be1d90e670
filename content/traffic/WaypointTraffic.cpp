/*
 * Registers a resource factory per waypoint car, sets the physics layers, and builds the scene
 * object that holds loops, checkers and spawner. The spawner knows the cars only by resource name,
 * so the names registered and the names pushed to it must stay the same. Waypoints and checkers
 * are triggers on two layers that meet only each other, which is how a loop near the camera is
 * noticed. Each car carries its own blocker on the checkers' layer and a front sensor on a third
 * layer.
 */
#include "content/traffic/WaypointTraffic.h"

#include <string>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarSpec.h"
#include "content/traffic/WatchedByLaneTraffic.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/props/globalChangeName.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/traffic/AIChecker.h"
#include "game/traffic/CarAIControl.h"
#include "game/traffic/InstDestroyTraffic.h"
#include "game/traffic/TorviFastTraffic.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficLayers.h"
#include "game/traffic/checkerBox.h"
#include "game/traffic/shaderAlpha.h"
#include "game/traffic/wayDiabler.h"

namespace traffic {

using engine::GameObject;
using engine::Vec3;

namespace {

GameObject* Child(GameObject* parent, const std::string& name, Vec3 local = {}) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().setLocalPosition(local);
    return go;
}

// Components are added in order of need: the AI before the driver that points to it, and the fade
// and the blocker before InstDestroyTraffic, which takes both. The driver and the horn's source
// likewise come before the sensor that uses them.
GameObject* BuildWaypointCar(int index) {
    const content::CarSpec& spec = content::TrafficCarSpec(index);
    GameObject* root = content::BuildCar(spec, "WaypointCar" + std::to_string(index));
    root->setTag("Untagged");
    root->setLayer(kTrafficCarLayer);
    const float halfLength = spec.bodySize.z * 0.5f;
    auto* ai = root->AddComponent<CarAIControl>();
    auto* driver = root->AddComponent<TrafficCar>([&](TrafficCar& t) { t.aiControl = ai; });
    auto* fade = root->AddComponent<shaderAlpha>([](shaderAlpha& s) {
        s.Alpha_ = 0;  // fades in once it stands on the road
        s.firstWait = true;
        s.waitFirst = 0.05f;
    });

    // The blocker shares the checkers' layer, so its 8 m sphere touches waypoints and never other
    // cars or the road.
    GameObject* blocker = Child(root, "wayDisabler");
    blocker->setLayer(kWaypointSensorLayer);
    blocker->AddComponent<engine::SphereCollider>([](engine::SphereCollider& c) {
        c.radius = 8;
        c.isTrigger = true;
    });
    auto* spawnBlock = blocker->AddComponent<wayDiabler>();

    // From just past the bumper to a stopping distance at cruise ahead: a car that
    // comes up behind one standing on its loop stops short of it.
    constexpr float kSensorReach = 12;  // m
    // The box is placed by its middle, hence half the reach in the offset. For a body 4.4 m long
    // the middle lies at 2.2 + 0.5 + 6 = 8.7 m, so the box runs from 2.7 m to 14.7 m ahead of the
    // car's origin. The half metre of gap keeps the sensor off the car's own nose.
    GameObject* sensor =
        Child(root, "frontSensor", {0, 0.8f, halfLength + 0.5f + kSensorReach * 0.5f});
    sensor->setLayer(kCarSensorLayer);
    sensor->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
        c.size = {spec.bodySize.x + 0.4f, 1.4f, kSensorReach};
        c.isTrigger = true;
    });
    auto* beep = root->AddComponent<engine::AudioSource>(
        [](engine::AudioSource& a) { a.playOnAwake = false; });
    // The horn clip is optional: without it beepClips is left as it was, and the car is still
    // built.
    sensor->AddComponent<AIChecker>([&](AIChecker& c) {
        c.trafficCar = driver;
        c.beepAudio = beep;
        if (engine::AudioClips::Has("horn")) c.beepClips = {engine::AudioClips::Load("horn")};
    });

    // Both markers sit at 70% of the half length, inside the body: for a 4.4 m car that is 1.54 m
    // either side of the middle.
    GameObject* front = Child(root, "tg1", {0, 0, halfLength * 0.7f});
    GameObject* back = Child(root, "tg2", {0, 0, -halfLength * 0.7f});
    root->AddComponent<InstDestroyTraffic>([&](InstDestroyTraffic& d) {
        d.shader = fade;
        d.tg1 = back;  // from the tail to the nose: a rising road gives a nose-up pitch
        d.tg2 = front;
        d.wayDisabler = spawnBlock;
        d.layerMaskSpawn = 1 << 0;  // the city's roads and ground
        d.addYspawn = spec.wheelRadius + 0.3f;
    });
    // Lane traffic stops behind it as it does behind the player.
    root->AddComponent<WatchedByLaneTraffic>();
    return root;
}

}  // namespace

void RegisterWaypointTrafficResources(engine::World& world) {
    // All the templates are registered together, so the first name stands for the whole set and a
    // second call does nothing.
    if (world.HasResource("WaypointCar0")) return;
    // The factory runs after this loop has ended, so it must hold its own copy of i.
    for (int i = 0; i < content::kTrafficCarCount; ++i)
        world.RegisterResource("WaypointCar" + std::to_string(i),
                               [i] { return BuildWaypointCar(i); });
}

void SeparateWaypointLayers() {
    // The last argument is true to ignore a pair. Pairs among these three layers are set from both
    // sides with the same answer, so the order of the calls does not matter. When a layer is given
    // a new partner, both of its lines have to agree, or the later call wins.
    for (int other = 0; other < engine::Layers::kCount; ++other) {
        engine::Physics::IgnoreLayerCollision(kWaypointLayer, other, other != kWaypointSensorLayer);
        engine::Physics::IgnoreLayerCollision(kWaypointSensorLayer, other, other != kWaypointLayer);
        engine::Physics::IgnoreLayerCollision(
            kCarSensorLayer, other, other != kPlayerCarLayer && other != kTrafficCarLayer);
    }
}

TorviFastTraffic* BuildWaypointTraffic(engine::World& world, const city::LevelData& level,
                                       GameObject* playerCamera,
                                       const WaypointTrafficOptions& options) {
    // Templates and layers come first, so both are in place before any waypoint, checker or
    // spawner exists.
    RegisterWaypointTrafficResources(world);
    SeparateWaypointLayers();
    GameObject* root = GameObject::Create("WaypointTraffic");
    GameObject* ways = Child(root, "Ways");
    for (const city::WaypointChainData& chain : level.waypointChains) {
        // Open chains are left out, as are chains of a single point, which give a car nowhere to
        // drive to.
        if (chain.waypoints.size() < 2 || !chain.loop) continue;
        GameObject* chainObj = Child(ways, chain.name);
        auto* holder = chainObj->AddComponent<Waypoints_Holder>();
        holder->circleChecks = true;
        for (const city::WaypointData& w : chain.waypoints) {
            // Points are added in the order of the level's data, which is the order round the
            // loop. The position goes in through checkRay; the rotation has to be set on the point
            // it returns.
            Waypoint* point = holder->checkRay(w.position);
            point->transform().setRotation(w.rotation);
            point->gameObject().setLayer(kWaypointLayer);
            point->gameObject().AddComponent<engine::SphereCollider>([](engine::SphereCollider& c) {
                c.radius = 1.5f;
                c.isTrigger = true;
            });
        }
    }
    // Comes after the loop, since the renaming needs all the chains to be in place under "Ways".
    ways->AddComponent<globalChangeName>()->ChangeNames();

    GameObject* checkers = Child(root, "Checkers");
    // Kinematic and without gravity, so the group stays where it is put instead of falling or
    // being pushed.
    checkers->AddComponent<engine::Rigidbody>([](engine::Rigidbody& b) {
        b.isKinematic = true;
        b.useGravity = false;
    });
    auto* spawner = root->AddComponent<TorviFastTraffic>([&](TorviFastTraffic& t) {
        t.PlayerCamera = playerCamera;
        t.hideDistance = options.hideDistance;
        t.maxCount = options.maxCars;
        t.posChecker = checkers;
        for (int i = 0; i < content::kTrafficCarCount; ++i)
            t.aiCarInst.push_back("WaypointCar" + std::to_string(i));
    });
    // With the default 110 m and boxes 80 m wide, each checker covers 70 m to 150 m from the
    // camera along its axis. That leaves a clear space around the camera and stays well inside the
    // default hide distance of 230 m. Changing one of these distances calls for a look at the
    // others.
    const float d = options.checkerDistance;
    const Vec3 places[] = {{0, 0, d}, {0, 0, -d}, {d, 0, 0}, {-d, 0, 0}};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        GameObject* box = Child(checkers, "checker" + std::to_string(i), places[i]);
        box->setLayer(kWaypointSensorLayer);
        box->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
            c.size = {80, 120, 80};
            c.isTrigger = true;
        });
        auto* checker = box->AddComponent<checkerBox>([&](checkerBox& c) {
            c.Center = checkers;
            c.trafficManager = spawner;
        });
        // The two lists run in parallel, one entry per checker at the same index. They are filled
        // here because each checker needs the spawner to exist first.
        spawner->posCheckers.emplace_back(checker);
        spawner->cSpawned.push_back(false);
    }
    return spawner;
}

}  // namespace traffic
