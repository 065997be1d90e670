#pragma once
// Publishes the colour picker's colour to the garage: the picker tints its
// preview object, and every frame `col` takes that object's colour.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Graphic;
}

class SelectColor : public engine::Component {
public:
    engine::Ref<engine::ui::Graphic> cubion;
    static engine::Ref<engine::ui::Graphic> cubio;
    static engine::Color col;

    void Awake() override;
    void Update() override;
    // A new app run (tests).
    static void ResetStatics();
};
