/*
 * Passes full turns of the roll on to the scorer's barrel flags.
 */
#include "game/stunts/sideSpinCheck.h"

#include "game/stunts/tricks.h"

void sideSpinCheck::reportPositive() {
    trick->Report(trick->leftBarrel, "LEFT BARREL");
}

void sideSpinCheck::reportNegative() {
    trick->Report(trick->rightBarrel, "RIGHT BARREL");
}
