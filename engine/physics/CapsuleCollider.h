#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // 0 x, 1 y, 2 z

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forDynamicBody) const override;
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace engine
