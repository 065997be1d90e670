#pragma once
// A swatch that always shows the picked colour (SelectColor::col).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

class repaintColor : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img;

    void Update() override;
};
