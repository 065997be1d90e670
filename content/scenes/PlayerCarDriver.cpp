/*
 * Rebuilds the seated driver whenever the spawner's car or the chosen driver differs from the pair
 * last seated. Update compares that remembered pair every frame and returns early when nothing
 * changed. BuildPlayerCarDriver puts the component on the spawner's own object.
 */
#include "content/scenes/PlayerCarDriver.h"

#include "content/cars/CarSpec.h"
#include "content/scenes/DriveScene.h"
#include "content/vehicles/CarDriver.h"
#include "engine/core/Log.h"
#include "game/camera/playersInside.h"
#include "game/core/Config.h"
#include "game/drive/SelectCar.h"
#include "game/drive/carID.h"

namespace scenes {

void PlayerCarDriver::Update() {
    SelectCar* s = spawner.get();
    engine::GameObject* car = s ? s->firstCar.get() : nullptr;
    if (!car) return;
    if (car == seatedIn_.get() && seated_ && seatedMan_ == Config::isMan) return;
    // The old figure is removed before a new one is made, so a change of driver does not leave two
    // in one car.
    if (seated_) engine::Destroy(&seated_->gameObject());
    seated_ = nullptr;
    seatedIn_ = car;
    seatedMan_ = Config::isMan;
    auto* id = car->GetComponent<carID>();
    // A car without a carID counts as the one chosen in Config.
    int n = id ? id->id : Config::car;
    if (n < 0 || n >= content::kPlayerCarCount) {
        engine::Debug::LogError("PlayerCarDriver: car " + std::to_string(n) +
                                " is not a player's car; nobody is seated in it");
        return;
    }
    seated_ = content::SeatDriver(*car, content::PlayerCarSpec(n));
}

PlayerCarDriver& BuildPlayerCarDriver(const DriveScene& scene) {
    engine::GameObject& host = scene.controllers.spawner->gameObject();
    return *host.AddComponent<PlayerCarDriver>(
        [&](PlayerCarDriver& d) { d.spawner = scene.controllers.spawner; });
}

}  // namespace scenes
