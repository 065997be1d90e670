#pragma once
// Keeps an object with another one (a blob shadow under the driver, a camera
// behind them): at the target's position plus an offset, after everything
// moved this frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class FollowTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vec3 offset;
    // A shadow stays on the floor: only the target's ground position counts.
    bool keepHeight = false;

    void LateUpdate() override;
};
