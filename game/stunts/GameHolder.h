#pragma once
// Starts the stunt tutorial again from the pause screen: the game's screen
// gives way to the "Tutorial" resource, which brings it back (paused) at its end.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class pauseMenu;

class GameHolder : public engine::Component {
public:
    static engine::Ref<engine::GameObject> game;  // the game's root, for the tutorial to show again

    engine::Ref<engine::GameObject> tutorial;
    float timeScale = 0;
    engine::Ref<engine::GameObject> game1;
    engine::Ref<pauseMenu> pause;

    void Awake() override { game = game1; }
    void playExample(int replay);
    // RunState::Reset.
    static void ResetClassState() { game = nullptr; }
};
