#pragma once
// Levels of detail of one object: each level is a set of renderers shown
// while the object stands at least that tall on screen (its size over the
// height the view covers at its distance); smaller than the last level, it is
// not drawn at all. The renderer picks the level per camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Camera;

struct LOD {
    float screenRelativeTransitionHeight = 0;  // 0..1 of the view's height
    std::vector<Ref<MeshRenderer>> renderers;
};

class LODGroup : public Component {
public:
    float size = 1;            // m, the object's largest extent
    Vec3 localReferencePoint;  // where its distance is measured from

    void SetLODs(std::vector<LOD> lods) { lods_ = std::move(lods); }
    const std::vector<LOD>& GetLODs() const { return lods_; }
    int lodCount() const { return int(lods_.size()); }

    // The level a camera shows (-1: none); screen height = size / (2 d tan(fov / 2)).
    int LevelFor(const Camera& camera) const;
    // The same for a camera at `eye` whose view's half height at 1 m is tanHalfFov.
    int LevelFor(Vec3 eye, float tanHalfFov, bool orthographic, float orthographicSize) const;
    // The reference point in the world (kept while the transforms stay put).
    Vec3 WorldReferencePoint() const;

private:
    std::vector<LOD> lods_;
    mutable unsigned pointVersion_ = 0;
    mutable bool pointKnown_ = false;
    mutable Vec3 point_;
};

}  // namespace engine
