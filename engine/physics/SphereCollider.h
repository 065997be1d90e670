/*
 * A ball collider whose local radius is multiplied by the scale's largest axis when its shape is
 * built.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forDynamicBody) const override;
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace engine
