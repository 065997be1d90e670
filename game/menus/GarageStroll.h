#pragma once
// The driver's walk about the garage while the menu is open: from point to
// point at a walking pace, turning to face the way, with a pause at each
// point to look at the cars. Real time, as the garage's other motion.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GarageStroll : public engine::Component {
public:
    std::vector<engine::Vec3> points;  // on the floor, in order; the walk goes round them
    float speed = 1.5f;                // m/s
    float pauseSeconds = 2.5f;
    float turnDegreesPerSecond = 220;

    void Update() override;

private:
    std::size_t next_ = 0;
    float pauseLeft_ = 0;
};
