#pragma once
// An on-screen button of the hover car: held, it writes its value into one of
// the car's input slots; released, it clears the slot. The jump button jumps.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HoverController;

class HoverControllButtons : public engine::Component {
public:
    engine::Ref<HoverController> hovercar;
    int value = 1;  // what the button writes
    int id = 0;     // the input slot, 0..3

    void on();
    void off();
    void Jump();
};
