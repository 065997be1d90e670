#pragma once
// Plays the intro's clips "Preview 1" .. "Preview <countAnims>" one after the
// other, then shows the game. A clip is a named length of time here: the
// engine has no animation clips, so each one holds for clipSeconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PreviewManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> Game, preview;
    int countAnims = 3;
    int curAnim = 0;
    float clipSeconds = 2.5f;
    std::string playing;  // the clip now playing, "" when done

    void Start() override;
    void Update() override;

private:
    void playNext();
    float left_ = 0;
};
