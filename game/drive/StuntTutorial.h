#pragma once
// The stunt tutorial the intro opens when it was never finished: its button
// marks it finished ("Tutorial"), brings the game screen back and closes it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class StuntTutorial : public engine::Component {
public:
    engine::Ref<engine::GameObject> game;  // shown again when the tutorial is done

    void Done();
};
