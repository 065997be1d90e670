/*
 * Settles once, in Awake, which of two figures stays, then has Update follow the car's controller.
 */
#include "game/camera/playersInside.h"

#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"

void playersInside::Awake() {
    engine::GameObject* keep = Config::isMan ? man.get() : girl.get();
    engine::GameObject* drop = Config::isMan ? girl.get() : man.get();
    // When both references name one object it must survive.
    if (drop && drop != keep) engine::Destroy(drop);
    player = keep;
    if (!keep) return;
    keep->setLayer(kDriverLayer);
    engine::Transform& t = keep->transform();
    // Only the first direct child gets the layer too.
    if (t.childCount() > 0) t.GetChild(0)->gameObject().setLayer(kDriverLayer);
}

void playersInside::Update() {
    if (!player) return;
    bool driven = car && car->enabled();
    if (player->activeSelf() != driven) player->SetActive(driven);
}
