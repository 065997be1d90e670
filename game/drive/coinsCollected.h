#pragma once
// The star counter: the star count, placed at one of four anchor labels by
// how many digits it has, so it stays centred next to its icon.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class coinsCollected : public engine::Component {
public:
    engine::Ref<engine::ui::Text> texto;
    std::array<engine::Ref<engine::ui::Text>, 4> pos;  // for 1, 2, 3 and 4 or more digits

    void Update() override;
    // Which anchor a count uses.
    static int AnchorFor(int stars);
};
