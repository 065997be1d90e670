#pragma once
// The intro preview shown before a first drive: the driver choice skips it
// into the game, or into the stunt tutorial when that was never finished.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SelectCar;

class PreviewGame : public engine::Component {
public:
    engine::Ref<engine::GameObject> preview, game, tutorial, firstPreview, nextPreview;
    // The scene's car spawner, so the driver chosen here is the one on foot in this drive.
    engine::Ref<SelectCar> moveon;

    void Skip();
    void selectMan();
    void selectGirl();
};
