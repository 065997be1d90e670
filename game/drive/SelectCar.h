#pragma once
// The car spawner of a driving scene, on the object "MoveOn": places the car
// chosen in the garage at the district's spawn point, dresses and wires it,
// starts the traffic, and lets the driver leave it, take other cars and respawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameConstants.h"

namespace engine {
class RCC_CarControllerV3;
class RCC_Camera;
class Rigidbody;
}  // namespace engine
class CarsPositions;
class valueProgress;
class pauseMenu;
class nitro;
class CheckCarDrive;
class ExampleScene;
class tricks;
class DriftAmount;
class PlayerOrbitCamera;

// Where the vehicle camera sits behind a car: its height and distance, in metres.
struct ThirdPersonView {
    float height = 2.0f;
    float distance = 6.5f;
};

class SelectCar : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef firstCar;
    engine::Ref<CarsPositions> aiSpawner;
    std::vector<ObjectRef> spawnPoses;
    ObjectRef spawnPos;
    std::vector<ObjectRef> cars;
    engine::Ref<engine::RCC_Camera> cam;
    ObjectRef refuel;
    engine::Ref<valueProgress> refuelManager;
    bool test = false;
    int set = 0;
    std::vector<int> ids = std::vector<int>(Cars::kCount, 0);
    engine::Ref<pauseMenu> pause;
    int AiCount = 60;
    engine::Ref<engine::Rigidbody> car;
    bool cantReset = false;
    float waitReset = 0;
    engine::Ref<nitro> nitrous;
    bool UseNitro = true;
    bool inCar = true;
    engine::Ref<engine::RCC_CarControllerV3> currentCar;
    ObjectRef playerControl, carControl;
    ObjectRef man, girl;
    ObjectRef playerSingle;
    ObjectRef playerUI, carUI;
    engine::Ref<PlayerOrbitCamera> playerCamera;
    ObjectRef carCamera;
    engine::Ref<valueProgress> fuelManagerCar, fuelManagerPlayer;
    engine::Ref<CheckCarDrive> checkCarDrive;
    engine::Ref<ExampleScene> exampleScene;
    engine::Ref<::tricks> tricks;
    engine::Ref<DriftAmount> drift;
    // The vehicle camera's third-person view: saved on leaving the own car, and per drivable car
    // id.
    ThirdPersonView defaultPos;
    std::vector<ThirdPersonView> camPos = std::vector<ThirdPersonView>(Cars::kCount);
    std::vector<ThirdPersonView> camPosParked = std::vector<ThirdPersonView>(Cars::kCount);
    ObjectRef doorPlayer, doorToCarMove;
    bool trafficSeted = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Button handlers.
    void GoInCar();
    void ExitCar();
    void ResetCar();

    void moveToCar();
    void moveCarToPlayer();
    // Puts a car or the walking driver that left the world back: a car as the
    // respawn button sets it down (stopped, level, lifted, repaired), at the
    // spawn point (in a race at the race's respawn point); the driver at the spawn point.
    void RespawnOffTheWorld(engine::GameObject& who);
    // Makes the walker Config.isMan names the driver of this drive (a choice made
    // after the scene started): it takes the other's place and the door trigger.
    void UseChosenDriver();
    // Hands over a car created elsewhere (carousel levels create none of their own).
    void setPlayerCar(engine::GameObject& carObject);

private:
    void wireCar(engine::GameObject& carObject);
    void loadPainting(engine::GameObject& carObject);
    void startTraffic();
    void handCarTo(engine::GameObject* carObject);
    static void setDown(engine::GameObject& carObject, engine::Vec3 at, engine::Quat heading);
    static void dressAfterRespawn(engine::GameObject& carObject);
    engine::Transform* raceRespawnPoint(const engine::GameObject& carObject) const;
};
