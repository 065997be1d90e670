#include "game/stunts/GameHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/stunts/StuntPreview.h"

engine::Ref<engine::GameObject> GameHolder::game;

void GameHolder::playExample(int) {
    if (tutorial) return;  // one at a time
    // The pause stays as it is (the tutorial ends back on the pause screen); it only
    // needs the clock running while it plays.
    timeScale = engine::Time::timeScale();
    if (game1) game1->SetActive(false);
    tutorial = engine::Resources::Instantiate("Tutorial");
    if (!tutorial) {
        engine::Debug::LogError("GameHolder: there is no \"Tutorial\" to play");
        if (game1) game1->SetActive(true);
        return;
    }
    if (auto* preview = tutorial->GetComponent<StuntPreview>()) {
        preview->testCheck = true;
        preview->Game = game1;
    }
    engine::Time::setTimeScale(1);
}
