#pragma once
// A full-screen panel with a title, a progress bar that fills while a waiting
// text shows, and then a go button "GO" that calls valueProgress1::GO: the
// refuel screen and the drowned screen are built with it.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class valueProgress1;

namespace scenes {

struct ProgressScreenLook {
    std::string name;     // the panel's object
    std::string title;    // the big line at the top
    std::string waiting;  // shown while the bar fills
    std::string go;       // the go button's label
    engine::Color background;
    float seconds = 3;  // until the go button shows
};

// The panel starts hidden; its valueProgress1 is on the panel itself, so
// showing the panel opens the screen and hiding it closes it.
valueProgress1& BuildProgressScreen(engine::Transform& canvas, const ProgressScreenLook& look);

}  // namespace scenes
