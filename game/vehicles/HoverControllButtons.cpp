/*
 * Writes the button's value into one of the hover car's input slots on press and 0 on release; an
 * unset car or an id outside the slots does nothing.
 */
#include "game/vehicles/HoverControllButtons.h"

#include "game/vehicles/HoverController.h"

namespace {
bool ValidSlot(const HoverController& car, int id) {
    return id >= 0 && id < static_cast<int>(car.ctrl.size());
}
}  // namespace

void HoverControllButtons::on() {
    if (hovercar && ValidSlot(*hovercar, id)) hovercar->ctrl[id] = static_cast<float>(value);
}

void HoverControllButtons::off() {
    if (hovercar && ValidSlot(*hovercar, id)) hovercar->ctrl[id] = 0;
}

void HoverControllButtons::Jump() {
    if (hovercar) hovercar->jump();
}
