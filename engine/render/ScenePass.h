#pragma once
// Draws what one camera sees into the bound target: sky or clear, opaque
// meshes batched by material, skinned meshes, then blended surfaces back to
// front, sprites, world text and particles.
#include <unordered_map>
#include <vector>

#include "engine/core/MeshFilter.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicBatch.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SceneLists.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

class ScenePass {
public:
    bool Init();
    // Viewport in pixels of the bound target.
    void Draw(const Camera& camera, SceneLists& lists, int vx, int vy, int vw, int vh,
              FrameStats& stats);
    // The 2D overlay (UI) shader state for a target of w x h pixels, y up.
    void BeginOverlay(int width, int height);
    void FlushBatch() { batch_.Flush(white_); }
    DynamicBatch& batch() { return batch_; }
    void DrawFullScreen(unsigned texture, float saturation, Vec3 channelLevels);
    GpuMeshCache& meshes() { return meshes_; }
    ~ScenePass();

private:
    // A range of a mesh's indices drawn with one material: neighbouring submeshes
    // that share the material are one item.
    struct DrawItem {
        const GpuMesh* mesh;
        std::uint32_t firstIndex, indexCount;
        const Material* material;
        Mat4 model;
        float distance;  // squared, from the camera
        float order;     // opaque: nearest item of its mesh, so meshes go out front to back
        bool shadowed;   // within the sun's shadow map: drawn with the shadow look-up
        bool SameDraw(const DrawItem& o) const {
            return mesh == o.mesh && material == o.material && firstIndex == o.firstIndex &&
                   indexCount == o.indexCount && shadowed == o.shadowed;
        }
    };
    // The lit shader's uniforms, looked up in each of its variants.
    struct LitUniforms {
        int viewProj, instances, uvTransform, color, lightDir, lightColor, ambient, cameraPos,
            fogColor, fog, texture, shadowMatrix, shadowMap, shadow, shadowNormalOffset;
    };
    // One build of the lit shader with only the features its surfaces use (see
    // Shaders.h); built the first time a surface needs it.
    struct LitVariant {
        ShaderProgram program;
        LitUniforms u{};
        bool tried = false, built = false;
        unsigned stamp = 0;  // the Draw whose frame uniforms it holds
    };
    enum VariantBits { kLit = 1, kTextured = 2, kShadowed = 4, kFogShift = 3 };
    static constexpr int kVariantCount = 32;

    void findSun(SceneLists& lists);
    void clear(const Camera& camera);
    void drawSky(const Camera& camera);
    void setFrameUniforms();
    void gather(const Camera& camera, SceneLists& lists, FrameStats& stats);
    void applyLods(const Camera& camera, SceneLists& lists, const Vec4 planes[6]);
    void gatherMesh(const GpuMesh& gpu, const MeshRenderer* renderer, const Mat4& model,
                    Vec3 centre, float radius);
    void drawRun(const DrawItem* items, std::size_t count, FrameStats& stats);
    void drawItems(const std::vector<DrawItem>& items, FrameStats& stats);
    void bindMaterial(const Material& m, bool shadowed);
    LitVariant* buildVariant(int key);
    void useVariant(int key);
    void uploadFrameUniforms(LitVariant& v);
    void drawBlended2D(const Camera& camera, SceneLists& lists, FrameStats& stats);

    ShaderProgram sprite_, sky_, grade_;
    LitVariant variants_[kVariantCount];
    LitVariant* current_ = nullptr;  // the variant in use, its uniforms in u_
    LitUniforms u_{};
    unsigned drawStamp_ = 0;
    int fogBits_ = 0;  // this frame's fog mode, as variant bits
    struct {
        int viewProj, texture;
    } spriteU_{};
    struct {
        int inverseViewProj, top, horizon, ground, sunDirection, sunColor;
    } skyU_{};
    struct {
        int texture, saturation, levels;
    } gradeU_{};
    GpuMeshCache meshes_;
    ShadowPass shadows_;
    bool shadowed_ = false;  // this camera's view has a shadow map
    Vec3 sunDirection_;
    Color sunColor_;
    DynamicBatch batch_;
    unsigned white_ = 0, emptyVao_ = 0;
    std::vector<DrawItem> opaque_, blended_;
    std::unordered_map<const GpuMesh*, float> nearest_;
    const Material* boundMaterial_ = nullptr;
    bool boundShadowed_ = false;
    bool cullingBack_ = false;
    Material defaultMaterial_;
    Mat4 viewProj_;
    Vec3 cameraPos_;
};

}  // namespace engine
