#pragma once
// The refuel screen, and with waterScreen set the drowned screen: a progress
// bar fills for timMax seconds, then the go button shows. Opening it silences
// the game (the live volumes go into the saved pair) and, for the refuel
// screen, freezes the gauge's car; closing it lets the car carry on as it moved.
// GO refills the tank and hands the drive back to the in-game controller, or,
// on the drowned screen, reloads the map.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}
namespace engine::ui {
class RectTransform;
}
class pauseMenu;
class valueProgress;

class valueProgress1 : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef RefuelScreen;    // this screen's root, hidden on go
    ObjectRef GameplayScreen;  // the driving HUD, shown on go
    engine::Ref<engine::ui::RectTransform> bar;
    float value = 0;  // progress, 0..1
    float coeficientPos = 0;
    float maxo = 0;
    bool refueling = false;  // the wait is over and the go button shows
    float tim = 0;           // seconds waited
    float timMax = 3;        // seconds before the go button shows
    ObjectRef loadingText;
    ObjectRef goButton;
    engine::Ref<valueProgress> fuel;  // the gauge that ran dry
    engine::Vec3 velocit;             // the frozen car's motion
    engine::Vec3 angularVelocit;
    engine::Ref<engine::Rigidbody> rigid;  // the frozen car body, while frozen
    bool waterScreen = false;              // the drowned screen
    bool notVolumeDisable = false;         // keep the saved effects volume on opening
    engine::Ref<pauseMenu> pause;
    ObjectRef playersObj;  // hidden while the screen is open

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One progress step: draw the bar, count the wait, show the go button at its end.
    void calculate();
    // The go button.
    void GO();
};
