#pragma once
// The fuel gauge of the driving screen. While its body moves faster than a
// walk it drains the run's tank (Config::fuelNow); when the tank is dry it
// ends slow motion, hides the driving HUD and shows the refuel screen.
// Carousel levels (races, timed tasks) use no fuel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}
namespace engine::ui {
class RectTransform;
}
class pauseMenu;

class valueProgress : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<engine::ui::RectTransform> bar;  // moved and scaled with the fill
    float value = 1;                             // fill, 0..1
    float coeficientPos = 0;                     // bar x at fill 0
    float maxo = 0;                              // bar x travel at fill 1
    engine::Ref<engine::Rigidbody> rigid;        // whose speed drains the tank
    ObjectRef allUI;                             // hidden when the tank runs dry
    ObjectRef refuelScreen;                      // shown when the tank runs dry
    bool refueling = false;                      // dry, until the refuel screen's go
    engine::Ref<pauseMenu> pause;
    bool player = true;  // the car's gauge drains 1.5 a second, the others 1

    // Speeds up to this use no fuel: a standing or creeping car keeps its tank.
    static constexpr float kIdleSpeed = 0.4f;

    void Update() override;
    // One gauge step: draw the bar, read the tank, drain it or open the refuel screen.
    void calculate();
    // Draws the bar at a fill (position and width).
    static void PlaceBar(engine::ui::RectTransform& bar, float fill, float coeficientPos,
                         float maxo);
};
