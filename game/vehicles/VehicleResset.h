#pragma once
// Puts a two-wheeler that lies on its side or roof back on its wheels: every
// 3 s it looks at the vehicle's up axis; upright, the pose is kept as the last
// upright one; lying (confirmed 2 s later), the vehicle is put 2 m above that
// pose, and every crash checker starts its recovery.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CrashChecker;

class VehicleResset : public engine::Component {
public:
    std::vector<engine::Ref<CrashChecker>> crashCheckers;
    engine::Vec3 checkPosition;
    engine::Quat checkRotation;

    void Awake() override;
    void OnEnable() override;

    void Resset();

private:
    engine::Routine check();
    engine::Routine confirm();
    float upright() const;  // the up axis . world up
    engine::RoutineHandle check_;
};
