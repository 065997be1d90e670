#pragma once
// In a mission, a hit from an object tagged "missionAI" throws this car aside
// (a traffic car loses its driver and wheels first). Outside a mission it goes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}  // namespace engine

class DumpAway : public engine::Component {
public:
    bool colision = false;
    engine::Ref<engine::Rigidbody> rigid;
    float torque = 1, force = 1, side = 0;
    bool go = false;
    float waitGo = 0, waitMax = 1;
    bool isTrafficCar = false;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
