/*
 * Picks a level of detail from the share of the view's height that the object covers, measuring
 * distance from a cached world-space reference point.
 */
#include "engine/render/LODGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

Vec3 LODGroup::WorldReferencePoint() const {
    const unsigned v = transform().version();
    // The flag forces the first computation, when the stored version could match by chance.
    if (!pointKnown_ || v != pointVersion_) {
        point_ = transform().TransformPoint(localReferencePoint);
        pointVersion_ = v;
        pointKnown_ = true;
    }
    return point_;
}

int LODGroup::LevelFor(const Camera& camera) const {
    return LevelFor(camera.transform().position(), std::tan(camera.fieldOfView * 0.5f * kDeg2Rad),
                    camera.orthographic, camera.orthographicSize);
}

int LODGroup::LevelFor(Vec3 eye, float tanHalfFov, bool orthographic,
                       float orthographicSize) const {
    if (lods_.empty()) return -1;
    float height;
    if (orthographic) {
        height = size / std::max(1e-4f, 2 * orthographicSize);
    } else {
        // The floor keeps the division finite when the camera sits on the reference point.
        float d = std::max(1e-3f, Distance(WorldReferencePoint(), eye));
        height = size / (2 * d * tanHalfFov);
    }
    // The first match wins, so levels must run from the tallest threshold down. Size 2 at distance
    // 10 with tanHalfFov 0.5 gives 0.2: thresholds 0.5 and 0.15 pick level 1.
    for (std::size_t i = 0; i < lods_.size(); ++i)
        if (height >= lods_[i].screenRelativeTransitionHeight) return int(i);
    return -1;
}

}  // namespace engine
