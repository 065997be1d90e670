#pragma once
// Turns a UI image about its centre: a loading spinner.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

class UIRotation : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img;
    float speed = 90;  // degrees per second
    float rot = 0;

    void Update() override;
};
