#include "game/racing/playerPosition.h"

#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/drive/pauseMenu.h"
#include "game/racing/CarsPositions.h"
#include "game/racing/RaceNames.h"
#include "game/racing/Waypoints_Holder.h"

void playerPosition::Awake() {
    isNetwork = Config::multiplayer;
    car = GetComponent<engine::RCC_CarControllerV3>();
    // Only a level with a race keeps a tracker; free ride has none.
    if (!engine::GameObject::Find(racing::kLevelObject)) engine::Destroy(this);
}

void playerPosition::Start() {
    if (wayHolder) target = wayHolder->objectAt(nWay);
}

void playerPosition::Update() {
    progress();
    if (goCarStop) stopBraking();
}

engine::Transform* playerPosition::WaypointBefore() const {
    engine::GameObject* before = wayHolder ? wayHolder->objectAt(nWay - 1) : nullptr;
    return before ? &before->transform() : nullptr;
}

void playerPosition::progress() {
    // Free ride proper has no race (every play from the menu sets freeRide, a
    // carousel level sets multiplayer too).
    bool freeRide = Config::freeRide && !Config::multiplayer;
    if (!wayHolder || !target || freeRide || finishedRace) return;
    distNow = engine::Distance(transform().position(), target->transform().position());
    PositionScore = passedWay - distNow / 1000;
    if (distNow < changeDist) passPoint();
    if (PositionScore >= WinScore) finish();
}

void playerPosition::passPoint() {
    if (nWay < wayHolder->lastIndex()) {
        nWay += 1;
        passedWay += 1;
        target = wayHolder->objectAt(nWay);
    } else if (loopMove) {
        nWay = 0;
        target = wayHolder->objectAt(0);
    }
}

void playerPosition::PassPointsUpTo(int index) {
    if (!wayHolder || !target || finishedRace) return;
    const int n = wayHolder->lastIndex() + 1;
    int steps = loopMove ? (index - nWay + n) % n : index - nWay;
    // Already measuring to a point past it: nothing to pass.
    if (steps < 0 || steps > n / 2) return;
    while (steps-- > 0) passPoint();
}

void playerPosition::finish() {
    // A level that has failed is over: crossing the line afterwards opens no finish panel.
    if (mapManager && mapManager->failedMap) return;
    if (car) car->AIController = true;
    finishPlace = position;
    finishedRace = true;
    goCarStop = true;
    if (mapManager) mapManager->RaceFinishing();
    if (auto* pauseObject = engine::GameObject::Find("PauseMenu"))
        if (auto* pause = pauseObject->GetComponent<pauseMenu>()) pause->PlayerFinishedRace(this);
}

void playerPosition::stopBraking() {
    if (!car) return;
    if (car->speed > 2) {
        car->gasInput = 0;
        car->brakeInput = 1;
    } else {
        car->brakeInput = 0;
    }
}
