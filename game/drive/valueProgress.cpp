#include "game/drive/valueProgress.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/core/Show.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"

void valueProgress::PlaceBar(engine::ui::RectTransform& bar, float fill, float coeficientPos,
                             float maxo) {
    bar.anchoredPosition.x = coeficientPos + maxo * fill;
    engine::Vec3 scale = bar.transform().localScale();
    scale.x = fill;
    bar.transform().setLocalScale(scale);
}

void valueProgress::Update() {
    // A sinking car's gauge stands still: the drowned screen has the player.
    if (pause && pause->waterLoading) return;
    calculate();
}

void valueProgress::calculate() {
    if (bar) PlaceBar(*bar, value, coeficientPos, maxo);
    value = Config::fuelMax > 0 ? Config::fuelNow / Config::fuelMax : 0;
    if (!rigid || refueling) return;
    // A carousel level is a race against the clock or other cars: a stop to
    // refuel halfway would lose it, so its drive uses no fuel.
    if (Config::multiplayer) return;
    if (rigid->velocity().length() <= kIdleSpeed) return;
    if (Config::fuelNow > 0) {
        // Scaled time: slow motion drains less.
        Config::fuelNow -= (player ? 1.5f : 1.0f) * engine::Time::deltaTime();
        return;
    }
    stoptime::returnStop = true;
    Show(refuelScreen, true);
    Show(allUI, false);
    refueling = true;
}
