#include "engine/render/LODGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

int LODGroup::LevelFor(const Camera& camera) const {
    if (lods_.empty()) return -1;
    float height;
    if (camera.orthographic) {
        height = size / std::max(1e-4f, 2 * camera.orthographicSize);
    } else {
        Vec3 at = transform().TransformPoint(localReferencePoint);
        float d = std::max(1e-3f, Distance(at, camera.transform().position()));
        height = size / (2 * d * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad));
    }
    for (std::size_t i = 0; i < lods_.size(); ++i)
        if (height >= lods_[i].screenRelativeTransitionHeight) return int(i);
    return -1;
}

}  // namespace engine
