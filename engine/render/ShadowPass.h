#pragma once
// The sun's shadows: a depth map drawn from the sun over the part of a
// camera's view nearest to it (up to RenderSettings' shadowDistance), fitted
// to that slice of the view and moved in whole texels so the edges do not
// crawl as the camera moves. The lit shader reads it with a small filter and
// fades the shadows out towards the far edge of the slice.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/SceneLists.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Camera;
class MeshRenderer;
struct FrameStats;

class ShadowPass {
public:
    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    bool Init();
    // A frame's map in three steps, so the camera's pass gathers casters in the
    // same walk over the scene as what it draws:
    //  - Begin fits the map to this camera and sun (a unit vector the light
    //    travels along); false when there is none (shadows off, no sun);
    //  - Offer and OfferSkinned take each mesh the camera pass walks over;
    //  - Finish draws the depth map, leaving the GL target and viewport to the caller.
    bool Begin(const Camera& camera, Vec3 sunDirection);
    void Offer(SceneLists::MeshEntry& entry, const GpuMesh& gpu, const MeshRenderer& renderer);
    void OfferSkinned(const GpuMesh& skinned);
    void Finish(FrameStats& stats);

    // World to shadow-map coordinates (0..1 in x, y and depth).
    const Mat4& shadowMatrix() const { return shadowMatrix_; }
    unsigned depthTexture() const { return depth_; }
    int resolution() const { return size_; }
    // Where the shadows end: the slice's far distance from the camera.
    float distance() const { return distance_; }

    // The light's view-projection fitted to the camera's view slice, snapped
    // to texels of a map of `resolution` pixels (for tests of the fit).
    static Mat4 FitToView(const Camera& camera, Vec3 sunDirection, float distance, int resolution,
                          float casterReach);

private:
    struct Caster {
        const GpuMesh* mesh;
        std::uint32_t firstIndex, indexCount;
        Mat4 model;
        bool SameDraw(const Caster& o) const {
            return mesh == o.mesh && firstIndex == o.firstIndex && indexCount == o.indexCount;
        }
    };
    void resize(int size);
    void draw(FrameStats& stats);

    ShaderProgram depthOnly_;
    int viewProjU_ = -1, instancesU_ = -1;
    unsigned fbo_ = 0, depth_ = 0;
    int size_ = 0;
    float distance_ = 0;
    // Whether a caster's shadow can fall anywhere in the camera's shadowed slice.
    bool shadeReachesView(Vec3 centre, float radius) const;

    Mat4 shadowMatrix_, lightViewProj_;
    Vec4 planes_[6];
    // The camera's view up to the shadows' end, and what a shadow travels through
    // from a caster: along the sun down to the slice's lowest point.
    Vec4 slicePlanes_[7];
    Vec3 sun_;
    float sliceBottom_ = 0;
    std::vector<Caster> casters_;
};

}  // namespace engine
