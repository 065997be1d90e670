/*
 * Names a full pitch turn for trick: positive is backward, negative is forward.
 */
#include "game/stunts/ForwardSpinCheck.h"

#include "game/stunts/tricks.h"

void ForwardSpinCheck::reportPositive() {
    trick->Report(trick->backwardFlip, "BACKWARD FLIP");
}

void ForwardSpinCheck::reportNegative() {
    trick->Report(trick->forwardFlip, "FORWARD FLIP");
}
