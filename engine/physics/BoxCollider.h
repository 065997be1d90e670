/*
 * Adds a centre and a size to Collider, and reports that centre as the shape's local one.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forDynamicBody) const override;
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace engine
