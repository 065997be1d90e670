#pragma once
// The driving scene for the spawner and in-game controller tests: flat ground
// and one spawn point under the scene's own builders (cameras, walking
// drivers, controllers, screens and their wiring) and the car resources.
#include <functional>
#include <initializer_list>
#include <string>

#include "content/cars/CarResources.h"
#include "content/city/ParkedCarSpot.h"
#include "content/scenes/DriveScene.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rewind/RigidbodyRewindBody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/drive/CheckCarDrive.h"
#include "game/drive/SelectCar.h"
#include "game/drive/StopBody.h"
#include "game/drive/carID.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"
#include "game/menus/MainMenu.h"
#include "game/run/RunState.h"
#include "tests/support/TestWorld.h"

class DriveFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
        Config::wasPreview = true;  // past the intro of the run's first drive (its own tests say)
        engine::Time::setTimeScale(1.25f);
        world().AddSystem<engine::PhysicsWorld>();
        input = &world().AddSystem<engine::InputSystem>(world());
        world().AddSystem<engine::AudioSystem>(true);
        ui = &world().AddSystem<engine::ui::EventSystem>();
        // The one sound the drive plays (the button click); the music loops take long to make.
        if (!engine::AudioClips::Has("click"))
            engine::AudioClips::Register("click", engine::AudioClip::GenerateClick());
        engine::RegisterRigidbodyRewind();
        content::RegisterCarResources(world());
        world().RegisterScene(2, "OpenWorld", [](engine::World&) {});
        for (int i : {3, 4, 5, 8})
            world().RegisterScene(i, "Scene" + std::to_string(i), [](engine::World&) {});
    }

    // A free ride on the flat ground, two frames in: the car is out and driven.
    void StartFreeRide() {
        Config::freeRide = true;
        BuildScene();
        RunFrames(2);
    }

    // Builds the drive on flat ground with one spawn point, through the scene's own
    // builders; Config is read when the objects wake, at the end of this call.
    // `onGround` adds what a test needs on the ground (water, parked cars) first.
    void BuildScene(const std::function<void()>& onGround = nullptr) {
        engine::BuildScope scope;
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {600, 1, 600};
        engine::GameObject::Create("Ads")->AddComponent<AdMob_Manager>();
        spawnPoint = engine::GameObject::Create("SpawnPos0");
        spawnPoint->transform().setPosition({0, 0.6f, 0});
        if (onGround) onGround();
        scenes::MakeParkedCarsDrivable(world());
        drive = scenes::BuildDriveGameplay(world());
        man = drive.cameras.man.get();
        girl = drive.cameras.girl.get();
        check = drive.cameras.doorTrigger.get();
        door = drive.driving.door.get();
        pause = drive.controllers.pause.get();
        spawner = drive.controllers.spawner.get();
        refuel = drive.refuel.panel.get();
    }

    // A parked-car spot as the city lays them out (on the ground, turned by yaw);
    // the drive turns it into the drivable parked car "Parked<n>".
    static void AddParkedSpot(engine::Vec3 position, float yaw, int id) {
        engine::GameObject* spot = engine::GameObject::Create("ParkedSpot");
        spot->transform().SetPositionAndRotation(position, engine::Quat::Euler(0, yaw, 0));
        spot->AddComponent<city::ParkedCarSpot>([id](city::ParkedCarSpot& s) { s.carID = id; });
    }

    // A water volume as the city has them: a box trigger tagged "Water", and its
    // exit points under the one "WaterPoints" object.
    static void AddWater(engine::Vec3 center, engine::Vec3 size,
                         std::initializer_list<engine::Vec3> exits) {
        engine::GameObject* water = engine::GameObject::Create("Water");
        water->setTag("Water");
        water->transform().setPosition(center);
        water->AddComponent<engine::BoxCollider>([size](engine::BoxCollider& b) {
            b.size = size;
            b.isTrigger = true;
        });
        engine::GameObject* points = engine::GameObject::Find("WaterPoints");
        if (!points) points = engine::GameObject::Create("WaterPoints");
        for (engine::Vec3 p : exits) {
            engine::GameObject* point = engine::GameObject::Create(
                "WaterPoint" + std::to_string(points->transform().children().size()),
                &points->transform());
            point->transform().setPosition(p);
        }
    }

    // A tap on the active button with that name, as the player's finger (or a script) gives it.
    bool Tap(const char* name) { return ui->TapByName(name); }
    // The active object with that name is shown (in the hierarchy).
    static bool Shown(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }

    // A world car of the given kind standing at `position`, already in the door trigger's list.
    engine::GameObject* WorldCar(const char* name, int id, bool parked, engine::Vec3 position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPositionAndRotation(position,
                                               engine::Quat::Euler(parked ? -90.0f : 0.0f, 30, 0));
        go->AddComponent<carID>([&](carID& c) {
            c.id = id;
            c.isParked = parked;
        });
        return go;
    }

    void PressKey(const char* key) {
        input->KeyDown(key);
        Frame();
        input->KeyUp(key);
        Frame();
    }

    scenes::DriveScene drive;
    engine::InputSystem* input = nullptr;
    engine::ui::EventSystem* ui = nullptr;
    engine::GameObject* spawnPoint = nullptr;
    engine::GameObject* man = nullptr;
    engine::GameObject* girl = nullptr;
    engine::GameObject* door = nullptr;
    engine::GameObject* refuel = nullptr;
    CheckCarDrive* check = nullptr;
    pauseMenu* pause = nullptr;
    SelectCar* spawner = nullptr;
};
