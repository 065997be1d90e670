#pragma once
// The spin sensor: a full turn of the roll ring one way is a left barrel
// roll, the other way a right one.
#include "game/stunts/SpinCheck.h"

class sideSpinCheck : public SpinCheck {
protected:
    void reportPositive() override;
    void reportNegative() override;
};
