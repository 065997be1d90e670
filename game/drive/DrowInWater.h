#pragma once
// The drowning detector over the scene's water: tells the in-game controller
// whether the car or the walking driver fell in.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SelectCar;
class pauseMenu;

class DrowInWater : public engine::Component {
public:
    engine::Ref<SelectCar> moveon;
    bool playerInWater = false;
    engine::Ref<engine::GameObject> playersingle;
    // The on-foot camera, switched back on after the respawn.
    engine::Ref<engine::Component> camPlayer;
    bool Drowned = false;
    engine::Ref<engine::GameObject> AllUI, DrownUI;
    engine::Ref<pauseMenu> pause;

    void OnTriggerEnter(engine::Collider& other) override;
};
