#pragma once
// A small driving scene for the spawner and in-game controller tests: flat
// ground, one spawn point, the car resources, the walking drivers, a car
// spawner on "MoveOn" and an in-game controller on "PauseMenu".
#include "content/cars/CarResources.h"
#include "content/scenes/SceneParts.h"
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
        engine::RegisterRigidbodyRewind();
        content::RegisterCarResources(world());
        world().RegisterScene(2, "OpenWorld", [](engine::World&) {});
        for (int i : {3, 4, 5, 8})
            world().RegisterScene(i, "Scene" + std::to_string(i), [](engine::World&) {});
    }

    // Builds the scene; `configure` runs before the objects wake (Config is read at Awake).
    void BuildScene() {
        engine::BuildScope scope;
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {600, 1, 600};
        engine::GameObject::Create("Ads")->AddComponent<AdMob_Manager>();
        engine::GameObject::Create("SlowMotion")->AddComponent<stoptime>();
        spawnPoint = engine::GameObject::Create("SpawnPos0");
        spawnPoint->transform().setPosition({0, 0.6f, 0});
        engine::GameObject* controls = engine::GameObject::Create("PlayerControl");
        man = scenes::BuildWalkingDriver("Man", true, &controls->transform());
        girl = scenes::BuildWalkingDriver("Woman", false, &controls->transform());
        engine::GameObject* trigger = engine::GameObject::Create("DoorTrigger", &girl->transform());
        trigger->AddComponent<engine::SphereCollider>([](engine::SphereCollider& c) {
            c.isTrigger = true;
            c.radius = 3;
        });
        check = trigger->AddComponent<CheckCarDrive>();
        door = engine::GameObject::Create("GoInCar");
        door->SetActive(false);
        check->DoorBtn = door;
        controls->SetActive(false);

        pause = engine::GameObject::Create("PauseMenu")->AddComponent<pauseMenu>();
        refuel = engine::GameObject::Create("Refuel");
        refuel->SetActive(false);
        pause->refuel = refuel;
        spawner = engine::GameObject::Create("MoveOn")->AddComponent<SelectCar>();
        spawner->spawnPoses = {spawnPoint};
        spawner->man = man;
        spawner->girl = girl;
        spawner->playerControl = controls;
        spawner->checkCarDrive = check;
        spawner->pause = pause;
        check->moveon = spawner;
        pause->moveon = spawner;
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
