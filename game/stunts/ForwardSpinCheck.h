#pragma once
// The flip sensor: a full turn of the pitch ring one way is a back flip, the
// other way a forward flip.
#include "game/stunts/SpinCheck.h"

class ForwardSpinCheck : public SpinCheck {
protected:
    void reportPositive() override;
    void reportNegative() override;
};
