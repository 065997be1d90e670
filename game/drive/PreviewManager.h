#pragma once
// Plays the intro's clips "Preview 1" .. "Preview <countAnims>" on its
// animation player one after the other, then shows the game and hides the preview.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
}

class PreviewManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> Game, preview;
    engine::Ref<engine::Animation> anim;
    int countAnims = 3;
    int curAnim = 0;  // the number of the clip playing (0 before the first)

    void Start() override;
    void Update() override;

private:
    void playNext();
    bool finished_ = false;
};
