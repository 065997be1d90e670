#pragma once
// Adapts a menu element to the screen's shape: below a width / height of 1.55
// the screen counts as nearly square (and keeps counting so for the run of this
// element). The element then either moves to its square x, or the square
// variant of it is shown instead of the wide one.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class ScreenCheck : public engine::Component {
public:
    static constexpr float kSquareBelow = 1.55f;

    engine::Vec2 screenSize{0, 0};
    float consta = 0;
    bool square = false;
    // The element for wide screens, and the one for square screens.
    std::array<engine::Ref<engine::GameObject>, 2> windowsLoading;
    // Move this element instead of switching between the two.
    bool positoChange = false;
    // Its x for wide screens, and for square screens.
    std::array<float, 2> posx{0, 0};

    void Awake() override;
    void OnEnable() override;
};
