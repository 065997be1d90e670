/*
 * On enabling, shows the controls isCar picks, hides the others.
 */
#include "game/menus/SelectVehicle.h"

#include "game/core/Show.h"

void SelectVehicle::OnEnable() {
    for (const auto& o : carControl) Show(o, isCar);
    for (const auto& o : planeControl) Show(o, !isCar);
}
