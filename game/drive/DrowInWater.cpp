#include "game/drive/DrowInWater.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/drive/SelectCar.h"
#include "game/drive/pauseMenu.h"

void DrowInWater::OnTriggerEnter(engine::Collider& other) {
    SelectCar* spawner = moveon.get();
    if (Drowned || !spawner) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    engine::GameObject* who = body ? &body->gameObject() : &other.gameObject();
    bool driver = !spawner->inCar && spawner->playerSingle && who == spawner->playerSingle.get();
    bool car = spawner->car && who == &spawner->car->gameObject();
    if (!driver && !car) return;
    Drowned = true;
    playerInWater = driver;
    if (driver) playersingle = spawner->playerSingle;
    if (camPlayer) camPlayer->setEnabled(false);
    if (AllUI) AllUI->SetActive(false);
    if (DrownUI) DrownUI->SetActive(true);
    if (pause) {
        // The controller respawns from the detector of the water that was hit.
        pause->drowWwater = this;
        pause->waterLoading = true;
    }
}
