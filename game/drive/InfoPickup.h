#pragma once
// A discovery pickup with its camera show. The show itself comes with the
// pickups; the skip button already ends it through Skip.
#include "engine/core/Component.h"

class InfoPickup : public engine::Component {
public:
    bool returned = true;
    void Skip() { returned = true; }
};
