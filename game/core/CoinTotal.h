#pragma once
// The running coin total of a drive, which the in-game coin label shows. The
// drift scorer is one (free ride: the coin balance; other modes: the run's
// drift points); the label reads it through this, so the core does not
// depend on the drive.
#include "engine/core/Component.h"

class CoinTotal : public engine::Component {
public:
    int allScore = 0;
};
