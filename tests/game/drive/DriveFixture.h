#pragma once
// The driving scene for the spawner and in-game controller tests: flat ground
// and one spawn point under the scene's own builders (cameras, walking
// drivers, controllers, screens and their wiring) and the car resources.
#include "content/cars/CarResources.h"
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
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/drive/CheckCarDrive.h"
#include "game/drive/SelectCar.h"
#include "game/drive/carID.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"
#include "game/menus/MainMenu.h"
#include "tests/support/TestWorld.h"

class DriveFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Config::ResetRunState();
        MainMenu::ResetStatics();
        pauseMenu::isPause = false;
        engine::Time::setTimeScale(1.25f);
        world().AddSystem<engine::PhysicsWorld>();
        input = &world().AddSystem<engine::InputSystem>(world());
        world().AddSystem<engine::AudioSystem>(true);
        // The one sound the drive plays (the button click); the music loops take long to make.
        if (!engine::AudioClips::Has("click"))
            engine::AudioClips::Register("click", engine::AudioClip::GenerateClick());
        engine::RegisterRigidbodyRewind();
        content::RegisterCarResources(world());
        world().RegisterScene(2, "OpenWorld", [](engine::World&) {});
        for (int i : {3, 4, 5, 8})
            world().RegisterScene(i, "Scene" + std::to_string(i), [](engine::World&) {});
    }

    // Builds the drive on flat ground with one spawn point, through the scene's own
    // builders; Config is read when the objects wake, at the end of this call.
    void BuildScene() {
        engine::BuildScope scope;
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {600, 1, 600};
        engine::GameObject::Create("Ads")->AddComponent<AdMob_Manager>();
        spawnPoint = engine::GameObject::Create("SpawnPos0");
        spawnPoint->transform().setPosition({0, 0.6f, 0});
        drive = scenes::BuildDriveGameplay(world());
        man = drive.cameras.man.get();
        girl = drive.cameras.girl.get();
        check = drive.cameras.doorTrigger.get();
        door = drive.driving.door.get();
        pause = drive.controllers.pause.get();
        spawner = drive.controllers.spawner.get();
        refuel = engine::GameObject::Create("Refuel");
        refuel->SetActive(false);
        pause->refuel = refuel;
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
    engine::GameObject* spawnPoint = nullptr;
    engine::GameObject* man = nullptr;
    engine::GameObject* girl = nullptr;
    engine::GameObject* door = nullptr;
    engine::GameObject* refuel = nullptr;
    CheckCarDrive* check = nullptr;
    pauseMenu* pause = nullptr;
    SelectCar* spawner = nullptr;
};
