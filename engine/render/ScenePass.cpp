/*
 * Turns the tracked scene lists into GL draws for one camera, and also sets up overlay drawing and
 * a full-screen colour pass. Init has to succeed first, with a GL context current. Draw finds the
 * sun, walks the lists once to fill an opaque and a blended list while offering shadow casters,
 * finishes the shadow map, then draws opaque, sky, blended and 2D in that order. Equal neighbours
 * in a list become one instanced draw. Several members mirror GL state (program, material,
 * culling) to skip repeated calls, so code that changes that state directly must reset or update
 * them too.
 */
#include "engine/render/ScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

template <class T>
void CompactList(std::vector<T>& v) {
    // The survivors keep their order, which matters for lights: findSun takes the first enabled
    // one.
    std::erase_if(v, [](const T& r) { return !r; });
}

// Inverse transpose of the upper 3x3, so normals survive non-uniform scale.
void NormalMatrix(const Mat4& m, float out[9]) {
    // Letters run along the rows, a b c being the top one, while out is filled column by column.
    // For a scale of (2, 1, 1) the determinant is 2, so out[0] = 0.5 and out[4] = out[8] = 1:
    // normals shrink along x where positions stretch.
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A matrix flattened to almost no volume has no inverse; it gives an all-zero result instead
    // of infinities.
    float s = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // The inverse transpose is the cofactor matrix over the determinant; laid out by columns.
    out[0] = (e * i - f * h) * s, out[1] = (c * h - b * i) * s, out[2] = (b * f - c * e) * s;
    out[3] = (f * g - d * i) * s, out[4] = (a * i - c * g) * s, out[5] = (c * d - a * f) * s;
    out[6] = (d * h - e * g) * s, out[7] = (b * g - a * h) * s, out[8] = (a * e - b * d) * s;
}

// Each layer is one bit of the mask, so layer 5 is seen when bit 5 is set. The & 31 keeps the
// shift within 32 bits.
bool InMask(const Camera& cam, const GameObject& go) {
    return (cam.cullingMask >> (go.layer() & 31)) & 1;
}

// Past its layer's own draw distance, when the camera gives one.
bool BeyondLayerDistance(const Camera& cam, const GameObject& go, Vec3 fromCamera) {
    // Zero or less means the layer has no limit of its own. Squares are compared to save a root: a
    // limit of 50 is tested as 2500.
    float limit = cam.layerCullDistances[go.layer() & 31];
    return limit > 0 && fromCamera.sqrLength() > limit * limit;
}

}  // namespace

void SceneLists::Compact() {
    // An entry goes only when its filter is gone. One without a renderer stays, because gather
    // looks the renderer up again.
    std::erase_if(meshes, [](const MeshEntry& e) { return !e.filter; });
    CompactList(skinned);
    CompactList(sprites);
    CompactList(texts);
    CompactList(particles);
    CompactList(lights);
    CompactList(lodGroups);
}

ScenePass::~ScenePass() {
    // GL names can only be deleted while a context lives. If Init never made them they are 0,
    // which GL ignores.
    if (!gpu::contextAlive()) return;
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &emptyVao_);
}

bool ScenePass::Init() {
    // The variant with every feature: if it builds, the others do.
    if (!buildVariant(kLit | kTextured | kShadowed | (1 << kFogShift)) ||
        !sprite_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment) ||
        !sky_.Build("sky", shaders::kFullScreenVertex, shaders::kSkyFragment) ||
        !grade_.Build("grade", shaders::kFullScreenVertex, shaders::kGradeFragment))
        return false;
    // These lists are positional, so their order must match the fields of the structs in the
    // header. All the fields are ints, and a swap would still compile.
    spriteU_ = {sprite_.uniform("uViewProj"), sprite_.uniform("uTexture")};
    skyU_ = {sky_.uniform("uInverseViewProj"), sky_.uniform("uTop"),
             sky_.uniform("uHorizon"),         sky_.uniform("uGround"),
             sky_.uniform("uSunDirection"),    sky_.uniform("uSunColor")};
    // Missing shadows are logged but don't fail Init, unlike a shader that doesn't build.
    if (!shadows_.Init()) Debug::LogError("Renderer: no shadow map; drawing without shadows");
    gradeU_ = {grade_.uniform("uTexture"), grade_.uniform("uSaturation"),
               grade_.uniform("uLevels")};
    // One white texel is bound for materials without a texture and handed to the batch at each
    // flush.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gpu::ApplySampling(0, 1);
    // A core profile draws nothing without a vertex array bound, even when no attributes are read.
    // The sky and full-screen passes bind this empty one and draw three bare vertices.
    glGenVertexArrays(1, &emptyVao_);
    // gather clears these lists without giving up their memory, so they seldom grow after the
    // first frames.
    opaque_.reserve(4096);
    blended_.reserve(1024);
    return true;
}

void ScenePass::clear(const Camera& camera) {
    Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox:
            // The sky is drawn after the opaque surfaces, only where they left the far depth.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // The colours already in the target stay, so this camera's picture is laid over what was
        // drawn there before.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// The scene's sun: the first enabled light (a default direction without one, but no light).
void ScenePass::findSun(SceneLists& lists) {
    // These values stand when no light is enabled. The black colour also makes Draw leave out the
    // shadow map.
    sunDirection_ = Vec3{0.3f, -0.8f, 0.5f}.normalized();
    sunColor_ = {0, 0, 0, 1};
    for (auto& light : lists.lights) {
        if (!light || !light->isActiveAndEnabled()) continue;
        sunDirection_ = light->transform().forward().normalized();
        Color c = light->color;
        // Nothing is clamped here, so a bright light can pass 1; drawSky limits its own copy.
        sunColor_ = {c.r * light->intensity, c.g * light->intensity, c.b * light->intensity, 1};
        break;
    }
}

// Where no opaque surface left a nearer depth (the sky sits at the far plane).
void ScenePass::drawSky(const Camera& camera) {
    const RenderSettingsData& rs = RenderSettings::current();
    sky_.Use();
    Mat4 inv = camera.viewProjection().inverse();
    glUniformMatrix4fv(skyU_.inverseViewProj, 1, GL_FALSE, inv.m);
    glUniform3f(skyU_.top, rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b);
    glUniform3f(skyU_.horizon, rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b);
    glUniform3f(skyU_.ground, rs.skyGroundColor.r, rs.skyGroundColor.g, rs.skyGroundColor.b);
    Vec3 sun = rs.skySun ? sunDirection_ : Vec3{};
    glUniform3f(skyU_.sunDirection, sun.x, sun.y, sun.z);
    // The tint is capped at 1: a red of 0.8 becomes 0.88, while 0.95 would be 1.045 and is cut to
    // 1.
    glUniform3f(skyU_.sunColor, std::min(sunColor_.r * 1.1f, 1.0f),
                std::min(sunColor_.g * 1.1f, 1.0f), std::min(sunColor_.b * 1.05f, 1.0f));
    // The sky lies at depth 1, the same value the clear leaves, so a strict GL_LESS would reject
    // it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Keeps the mirror in step with the glDisable above, or bindMaterial could skip a switch that
    // is needed.
    cullingBack_ = false;
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    // The sky's program is now in use. Forgetting the lit variant and material makes the next
    // bindMaterial select and fill a lit program again, rather than send its uniforms to this one.
    current_ = nullptr;
    boundMaterial_ = nullptr;
}

// The key is an index into variants_: three feature bits, then the fog number from bit 3 up. Lit,
// textured and shadowed with fog 1 is 1 + 2 + 4 + 8 = 15, and the largest key that fits is 31.
ScenePass::LitVariant* ScenePass::buildVariant(int key) {
    LitVariant& v = variants_[key];
    // A failed build is remembered too, so it isn't compiled again for every surface that asks for
    // it.
    if (v.tried) return v.built ? &v : nullptr;
    v.tried = true;
    std::string defines = "#define FOG_MODE " + std::to_string(key >> kFogShift) + "\n";
    if (key & kLit) defines += "#define LIT\n";
    if (key & kTextured) defines += "#define TEXTURED\n";
    if (key & kShadowed) defines += "#define SHADOWED\n";
    if (!v.program.Build("lit", shaders::kLitVertex, shaders::kLitFragment, defines))
        return nullptr;
    const ShaderProgram& p = v.program;
    // Positional again: the names must follow the order of LitUniforms exactly.
    v.u = {p.uniform("uViewProj"),  p.uniform("uInstances"),      p.uniform("uUvTransform"),
           p.uniform("uColor"),     p.uniform("uLightDirection"), p.uniform("uLightColor"),
           p.uniform("uAmbient"),   p.uniform("uCameraPosition"), p.uniform("uFogColor"),
           p.uniform("uFog"),       p.uniform("uTexture"),        p.uniform("uShadowMatrix"),
           p.uniform("uShadowMap"), p.uniform("uShadow"),         p.uniform("uShadowNormalOffset")};
    v.built = true;
    return &v;
}

// Switches to a variant, giving it this Draw's frame uniforms the first time.
void ScenePass::useVariant(int key) {
    LitVariant* v = buildVariant(key);
    // A variant that does not build falls back to the one Init checked.
    if (!v) v = buildVariant(kLit | kTextured | kShadowed | (1 << kFogShift));
    // Nothing is touched when the variant stays, so the bound material's uniforms remain good.
    if (v == current_) return;
    current_ = v;
    u_ = v->u;
    v->program.Use();
    // Uniform values belong to a program, so the material's colour and texture transform must be
    // sent again after a switch.
    boundMaterial_ = nullptr;
    // A program keeps its uniforms between uses, so one upload per Draw is enough. The stamp tells
    // whether this variant has had it.
    if (v->stamp != drawStamp_) uploadFrameUniforms(*v);
}

void ScenePass::uploadFrameUniforms(LitVariant& v) {
    // The calls below write through u_ into the program in use, so useVariant must have set both
    // to this variant first.
    v.stamp = drawStamp_;
    const RenderSettingsData& rs = RenderSettings::current();
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj_.m);
    glUniform1i(u_.texture, 0);
    glUniform3f(u_.lightDir, sunDirection_.x, sunDirection_.y, sunDirection_.z);
    glUniform3f(u_.lightColor, sunColor_.r, sunColor_.g, sunColor_.b);
    glUniform1i(u_.shadowMap, 1);
    // Without a shadow map no item is marked as shadowed, so these values aren't needed.
    if (shadowed_) {
        glUniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, shadows_.shadowMatrix().m);
        // One texel in the map's 0 to 1 coordinates; the max guards against dividing by zero. With
        // a resolution of 2048 and a distance of 100, the shader gets 80 and 100 as its two
        // distances and a normal offset of about 0.12.
        float texel = 1.0f / float(std::max(shadows_.resolution(), 1));
        float far = shadows_.distance();
        glUniform4f(u_.shadow, 1, texel, far * 0.8f, far);
        // About a texel of the map in metres: the map covers roughly twice the distance.
        glUniform1f(u_.shadowNormalOffset, 2.5f * far * texel);
    }
    glUniform3f(u_.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    glUniform3f(u_.cameraPos, cameraPos_.x, cameraPos_.y, cameraPos_.z);
    glUniform4f(u_.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, 1);
    glUniform4f(u_.fog, 0, rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
}

void ScenePass::setFrameUniforms() {
    const RenderSettingsData& rs = RenderSettings::current();
    // Zero is kept for no fog, so modes are moved up by one: mode 0 gives 1 << 3 = 8. A mode above
    // 2 would push the key past the end of variants_.
    fogBits_ = rs.fog ? (int(rs.fogMode) + 1) << kFogShift : 0;
    // Every variant takes the frame's uniforms again when it is first used.
    ++drawStamp_;
    // Forces the first useVariant of this Draw to run in full, even for the variant used last, so
    // that it sees the new stamp.
    current_ = nullptr;
    // The map goes on unit 1, the number uploaded for the shadowMap sampler. Unit 0 must be active
    // again afterwards, since bindMaterial binds to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_.depthTexture());
    glActiveTexture(GL_TEXTURE0);
}

// Picks each group's level, and hides a whole group that is out of view.
void ScenePass::applyLods(const Camera& camera, SceneLists& lists, const Vec4 planes[6]) {
    // A bias makes every object count as taller: the view's height at 1 m shrinks by it.
    const float bias = std::max(1e-3f, RenderSettings::current().lodBias);
    // With a 60 degree view the tangent is about 0.577; a bias of 2 halves it to 0.289, and
    // objects count as twice as tall.
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad) / bias;
    for (auto& ref : lists.lodGroups) {
        LODGroup* group = ref.get();
        if (!group) continue;
        // A group switched off shows every level, as if it had none.
        int level = -2;
        // A level of -2 shows every renderer, -1 hides them all, and 0 or more shows that level
        // alone. The result is left in hiddenByLod, so this has to run before gather walks the
        // meshes.
        if (group->isActiveAndEnabled()) {
            Vec3 at = group->WorldReferencePoint();
            float radius = group->size * 0.87f;
            bool seen = SphereVisible(planes, at, radius);
            level = seen ? group->LevelFor(cameraPos_, tanHalf, camera.orthographic,
                                           camera.orthographicSize / bias)
                         : -1;
        }
        const std::vector<LOD>& lods = group->GetLODs();
        for (std::size_t i = 0; i < lods.size(); ++i)
            for (const Ref<MeshRenderer>& r : lods[i].renderers)
                if (r) r->hiddenByLod = level != -2 && int(i) != level;
    }
}

void ScenePass::gather(const Camera& camera, SceneLists& lists, FrameStats& stats) {
    opaque_.clear();
    blended_.clear();
    // The planes come from viewProj_, and the distances below from cameraPos_, so Draw must set
    // both before calling this.
    Vec4 planes[6];
    FrustumPlanes(viewProj_, planes);
    applyLods(camera, lists, planes);
    for (auto& entry : lists.meshes) {
        // The filter is tested before owner is touched, because owner is a plain pointer that is
        // good only while the filter lives.
        MeshFilter* filter = entry.filter.get();
        if (!filter || !entry.owner->activeInHierarchy() || !filter->isActiveAndEnabled() ||
            !filter->mesh)
            continue;
        GameObject& go = filter->gameObject();
        MeshRenderer* renderer = entry.renderer.get();
        // The renderer found is kept in the entry; a failed search is repeated at the next Draw. A
        // mesh with no renderer is still drawn, with the default material, but casts no shadow.
        if (!renderer) {
            renderer = go.GetComponent<MeshRenderer>();
            entry.renderer = renderer;
        }
        // This comes before the shadow offer, so levels hidden by their group cast no shadow
        // either.
        if (renderer && (!renderer->isActiveAndEnabled() || renderer->hiddenByLod)) {
            ++stats.culled;
            continue;
        }
        const GpuMesh* gpu = meshes_.Get(filter->mesh);
        if (!gpu) continue;
        // Static scenery keeps its matrix and bounds from frame to frame.
        const unsigned version = go.transform().version();
        // Either a new GPU mesh or a moved transform makes the cached values stale. A new entry
        // has a null gpu, so it is filled at its first visit.
        if (entry.gpu != gpu || entry.version != version) {
            entry.gpu = gpu;
            entry.version = version;
            entry.model = go.transform().localToWorldMatrix();
            entry.centre = entry.model.MultiplyPoint(gpu->boundsCentre);
            // The largest axis scale keeps the sphere around the whole mesh: a radius of 2 under a
            // scale of (1, 3, 1) becomes 6.
            entry.radius = gpu->boundsRadius * MaxScale(entry.model);
        }
        // The sun's map takes its casters in the same walk, whatever this camera sees.
        if (shadowed_ && renderer && renderer->castShadows) {
            // A renderer may name another mesh for its shadow; when the cache has none to give,
            // the drawn mesh is used. The offer needs the entry's matrix and bounds, so it follows
            // their refresh.
            const GpuMesh* caster = renderer->shadowMesh ? meshes_.Get(renderer->shadowMesh) : gpu;
            shadows_.Offer(entry, caster ? *caster : *gpu, *renderer);
        }
        // Tested after the offer, so an object on a layer this camera ignores can still throw a
        // shadow into its view.
        if (!InMask(camera, go)) continue;
        if (!SphereVisible(planes, entry.centre, entry.radius) ||
            BeyondLayerDistance(camera, go, entry.centre - cameraPos_)) {
            ++stats.culled;
            continue;
        }
        gatherMesh(*gpu, renderer, entry.model, entry.centre, entry.radius);
    }
    for (auto& ref : lists.skinned) {
        SkinnedMeshRenderer* smr = ref.get();
        if (!smr || !smr->isActiveAndEnabled() || !smr->sharedMesh) continue;
        // What Skin returns is drawn with a default matrix, not the object's own, and without a
        // view test.
        const GpuMesh* gpu = meshes_.Get(smr->Skin());
        if (!gpu) continue;
        if (shadowed_) shadows_.OfferSkinned(*gpu);
        if (!InMask(camera, smr->gameObject())) continue;
        for (std::uint32_t s = 0; s < gpu->submeshes.size(); ++s) {
            const GpuMesh::Range& r = gpu->submeshes[s];
            if (!r.count) continue;
            // With fewer materials than submeshes the last one is reused: given two materials,
            // submesh 4 takes index 1.
            const Material* m =
                smr->materials.empty()
                    ? &defaultMaterial_
                    : smr->materials[std::min<std::size_t>(s, smr->materials.size() - 1)].get();
            // The zero distance pushed below puts skinned meshes last, as the nearest, among
            // blended items of their queue.
            if (!m) m = &defaultMaterial_;
            (m->transparent() ? blended_ : opaque_)
                .push_back({gpu, r.first, r.count, m, Mat4{}, 0, 0, shadowed_});
        }
    }
    // Equal draws end up side by side, so they go out as one instanced draw; meshes
    // of one material go nearest first, so hidden pixels fail the depth test early.
    nearest_.clear();
    // Every item of a mesh gets the distance of its nearest one. With crates at 4 and 100 and a
    // wall at 9, both crates sort under 4 and stay together ahead of the wall.
    for (const DrawItem& item : opaque_) {
        auto [it, fresh] = nearest_.try_emplace(item.mesh, item.distance);
        if (!fresh) it->second = std::min(it->second, item.distance);
    }
    for (DrawItem& item : opaque_) item.order = nearest_[item.mesh];
    // Queue comes first because it is the order asked for; the rest groups equal state. Comparing
    // mesh after order matters when two meshes tie, as at 0 with the camera inside both spheres:
    // their items would otherwise mix and break up the runs.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.material != b.material) return a.material < b.material;
        if (a.shadowed != b.shadowed) return a.shadowed;
        if (a.order != b.order) return a.order < b.order;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.firstIndex < b.firstIndex;
    });
    std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        // Farthest first, since blending needs whatever lies behind to be in the target already.
        return a.distance > b.distance;
    });
}

void ScenePass::gatherMesh(const GpuMesh& gpu, const MeshRenderer* renderer, const Mat4& model,
                           Vec3 centre, float radius) {
    // Distance to the sphere's surface, or 0 from inside it: a centre 30 away with radius 5 gives
    // 25, stored squared as 625.
    const float near = std::max(0.0f, Distance(centre, cameraPos_) - radius);
    // Past the shadow map's reach a surface is in full sun: no look-up.
    const bool shadowed = shadowed_ && near < shadows_.distance();
    // Stays null until this mesh has added an item, so the merge below never looks at an empty
    // list or extends another mesh's item.
    std::vector<DrawItem>* last = nullptr;  // where this mesh's previous range went
    for (std::uint32_t s = 0; s < gpu.submeshes.size(); ++s) {
        const GpuMesh::Range& r = gpu.submeshes[s];
        if (!r.count) continue;
        const Material* m = renderer ? renderer->materialFor(s) : &defaultMaterial_;
        if (!m) m = &defaultMaterial_;
        std::vector<DrawItem>& list = m->transparent() ? blended_ : opaque_;
        // Submeshes' indices lie end to end, so neighbours with one material are one range.
        if (last == &list && list.back().material == m &&
            list.back().firstIndex + list.back().indexCount == r.first) {
            // A range of 300 indices from 0 followed by 150 from 300 becomes one item of 450.
            list.back().indexCount += r.count;
            continue;
        }
        DrawItem item{&gpu, r.first, r.count, m, model, near * near, 0, shadowed};
        // Blended items sort by their centre instead, as surface distances would all tie at 0 when
        // the camera is inside several spheres.
        if (&list == &blended_) item.distance = (centre - cameraPos_).sqrLength();
        list.push_back(item);
        last = &list;
    }
}

void ScenePass::bindMaterial(const Material& m, bool shadowed) {
    if (boundMaterial_ == &m && boundShadowed_ == shadowed) return;
    TexturePtr tex = m.mainTexture();
    const unsigned id = tex ? tex->glTexture() : 0;
    int key = fogBits_;
    // Only lit materials take the shadow bit, so an unlit one has the same key whether or not it
    // is in reach of the map.
    if (m.lit) key |= kLit | (shadowed ? kShadowed : 0);
    if (id) key |= kTextured;
    useVariant(key);
    boundShadowed_ = shadowed;
    // useVariant clears boundMaterial_ when it changes program. If the material still matches,
    // only the shadow flag changed and the program holds everything already.
    if (boundMaterial_ == &m) return;
    boundMaterial_ = &m;
    if (m.cullBackFaces != cullingBack_) {
        cullingBack_ = m.cullBackFaces;
        if (cullingBack_)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }
    // Must follow useVariant, which points u_ at the program now in use.
    glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(u_.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glBindTexture(GL_TEXTURE_2D, id ? id : white_);
}

// One instanced draw of up to kMaxInstances equal items.
void ScenePass::drawRun(const DrawItem* items, std::size_t count, FrameStats& stats) {
    // Room for kMaxInstances, so count must not pass that; drawItems sees to it. Each instance
    // writes 16 floats of matrix and 12 of normals, so kInstanceVectors must be at least 7.
    float data[shaders::kMaxInstances * shaders::kInstanceVectors * 4];
    float* out = data;
    for (std::size_t i = 0; i < count; ++i) {
        const Mat4& m = items[i].model;
        std::copy(m.m, m.m + 16, out);
        float normal[9];
        NormalMatrix(m, normal);
        // Each normal column is padded to four floats, starting at 16, 20 and 24, because the
        // uniform is an array of four-part vectors.
        for (int c = 0; c < 3; ++c) {
            std::copy(normal + c * 3, normal + c * 3 + 3, out + 16 + c * 4);
            out[16 + c * 4 + 3] = 0;
        }
        out += shaders::kInstanceVectors * 4;
    }
    // GL counts vectors here, not floats.
    glUniform4fv(u_.instances, GLsizei(count * shaders::kInstanceVectors), data);
    const DrawItem& item = items[0];
    // The offset is in bytes and an index takes 4, so first index 300 starts at byte 1200. One
    // range serves the whole run because SameDraw compared them.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(item.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::uintptr_t(item.firstIndex) * 4),
                            GLsizei(count));
    ++stats.drawCalls;
    // 450 indices drawn 10 times count as 1500 triangles.
    stats.triangles += long(item.indexCount / 3) * long(count);
}

void ScenePass::drawItems(const std::vector<DrawItem>& items, FrameStats& stats) {
    // Starts empty because other passes bind vertex arrays of their own between calls.
    const GpuMesh* boundMesh = nullptr;
    for (std::size_t i = 0, end = items.size(); i < end;) {
        const DrawItem& item = items[i];
        // Only neighbours are joined, so the sorted order is kept, which blended items depend on.
        std::size_t runEnd = i + 1;
        while (runEnd < end && runEnd - i < std::size_t(shaders::kMaxInstances) &&
               items[runEnd].SameDraw(item))
            ++runEnd;
        // Comes before drawRun, whose instance data goes to the uniforms of the variant chosen
        // here.
        bindMaterial(*item.material, item.shadowed);
        if (item.mesh != boundMesh) {
            glBindVertexArray(item.mesh->vao);
            boundMesh = item.mesh;
        }
        drawRun(&items[i], runEnd - i, stats);
        i = runEnd;
    }
}

void ScenePass::Draw(const Camera& camera, SceneLists& lists, int vx, int vy, int vw, int vh,
                     FrameStats& stats) {
    // First, because the shadow decision below reads the sun's colour and direction.
    findSun(lists);
    // Fitting the sun's map may make it anew, which binds other targets.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // The sun's shadows for views of the screen (not for render textures).
    shadowed_ = !camera.targetTexture && sunColor_.r + sunColor_.g + sunColor_.b > 0 &&
                shadows_.Begin(camera, sunDirection_);
    viewProj_ = camera.viewProjection();
    cameraPos_ = camera.transform().position();
    const double t0 = Time::threadCpuSeconds();
    gather(camera, lists, stats);
    stats.buildSeconds += Time::threadCpuSeconds() - t0;
    // The casters are complete only after gather, and the map must be ready before any lit surface
    // samples it.
    if (shadowed_) shadows_.Finish(stats);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport; the scissor is what keeps it inside this camera's rectangle.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    clear(camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    setFrameUniforms();
    // Otherwise a first item with the previous Draw's material could return early from
    // bindMaterial, with no lit program selected.
    boundMaterial_ = nullptr;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    cullingBack_ = false;
    drawItems(opaque_, stats);
    // After the opaque surfaces, so covered sky is not shaded, and before the blended ones, which
    // need it behind them.
    if (camera.clearFlags == CameraClearFlags::Skybox) drawSky(camera);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by nearer opaque ones but don't block each other.
    glDepthMask(GL_FALSE);
    drawItems(blended_, stats);
    glDisable(GL_CULL_FACE);
    drawBlended2D(camera, lists, stats);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

void ScenePass::drawBlended2D(const Camera& camera, SceneLists& lists, FrameStats& stats) {
    sprite_.Use();
    glUniformMatrix4fv(spriteU_.viewProj, 1, GL_FALSE, viewProj_.m);
    glUniform1i(spriteU_.texture, 0);
    // Sprites: by sorting order, then far to near.
    thread_local std::vector<std::pair<float, SpriteRenderer*>> order;
    // The vector keeps its memory between calls, but its pointers are good only within one, so it
    // is emptied first.
    order.clear();
    for (auto& ref : lists.sprites) {
        SpriteRenderer* sr = ref.get();
        if (!sr || !sr->isActiveAndEnabled() || !sr->sprite || !InMask(camera, sr->gameObject()))
            continue;
        float d = (sr->transform().position() - cameraPos_).sqrLength();
        order.push_back({float(sr->sortingOrder) * 1e12f - d, sr});
    }
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [key, sr] : order) {
        const Sprite& s = *sr->sprite;
        // A rect 64 pixels wide at 32 pixels per unit is 2 units wide; a pivot of 0.5 then puts
        // the left edge at -1.
        float w = s.rect.width / s.pixelsPerUnit, h = s.rect.height / s.pixelsPerUnit;
        float x0 = -s.pivot.x * w, y0 = -s.pivot.y * h;
        Vec2 uv0 = s.uvMin(), uv1 = s.uvMax();
        // Swapping texture coordinates mirrors the picture but leaves the corners, and so the
        // pivot, where they are.
        if (sr->flipX) std::swap(uv0.x, uv1.x);
        if (sr->flipY) std::swap(uv0.y, uv1.y);
        // Corners are moved to world space here, so quads of differently placed objects can share
        // one batch and one matrix.
        Mat4 m = sr->transform().localToWorldMatrix();
        Color32 c = ToColor32(sr->color);
        batch_.SetTexture(s.texture.get());
        batch_.AddQuad({m.MultiplyPoint({x0, y0, 0}), {uv0.x, uv0.y}, c},
                       {m.MultiplyPoint({x0 + w, y0, 0}), {uv1.x, uv0.y}, c},
                       {m.MultiplyPoint({x0 + w, y0 + h, 0}), {uv1.x, uv1.y}, c},
                       {m.MultiplyPoint({x0, y0 + h, 0}), {uv0.x, uv1.y}, c});
    }
    FontAtlas& atlas = FontAtlas::Shared();
    for (auto& ref : lists.texts) {
        TextMesh* tm = ref.get();
        if (!tm || !tm->isActiveAndEnabled() || tm->text.empty() ||
            !InMask(camera, tm->gameObject()))
            continue;
        TextStyle style;
        style.font = tm->fontStyle;
        style.pixelSize = tm->fontSize;
        style.unitsPerPixel = tm->characterSize / 10.0f;
        style.alignment = tm->anchor;
        style.color = tm->color;
        style.snapToPixels = false;
        Vec2 size = MeasureText(atlas, DecodeUtf8(tm->text), style);
        // The anchor counts along rows of three from the top left. Anchor 5 is column 2, row 1, so
        // ax = 1 and ay = 0.5; text of 4 by 2 then has its box start at (-4, -1).
        float ax = float(int(tm->anchor) % 3) * 0.5f, ay = 1.0f - float(int(tm->anchor) / 3) * 0.5f;
        TextBox box{-size.x * ax, -size.y * ay, size.x, size.y};
        Mat4 m = tm->transform().localToWorldMatrix();
        LayoutText(atlas, DecodeUtf8(tm->text), style, box, &batch_, &m);
    }
    // Particles: squares facing the camera.
    Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (auto& ref : lists.particles) {
        ParticleSystem* ps = ref.get();
        if (!ps || !ps->isActiveAndEnabled() || !ps->particleCount()) continue;
        batch_.SetTexture(ps->texture.get());
        for (const auto& p : ps->particles()) {
            // Opacity falls in a straight line: at age 1.5 of a lifetime of 2, a quarter is left.
            // The max avoids dividing by a zero lifetime.
            float life = 1.0f - p.age / std::max(p.lifetime, 1e-3f);
            Color col = p.color;
            col.a *= life;
            Color32 c = ToColor32(col);
            // Half the size each way from the centre, so size is the full edge of the square.
            Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            batch_.AddQuad({p.position - r - u, {0, 0}, c}, {p.position + r - u, {1, 0}, c},
                           {p.position + r + u, {1, 1}, c}, {p.position - r + u, {0, 1}, c});
        }
    }
    if (!batch_.empty()) {
        // Laying out text can change the atlas, so its texture is brought up to date before the
        // quads that use it are flushed.
        atlas.ApplyIfChanged();
        ++stats.drawCalls;
    }
    batch_.Flush(white_);
}

// Call this before filling batch() with UI quads and calling FlushBatch. Both sizes must be above
// zero, as they are divided by below.
void ScenePass::BeginOverlay(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sprite_.Use();
    // Pixels, y up, to clip space.
    Mat4 ortho;
    // Across a width of 800, x = 0 lands on -1, 400 on 0 and 800 on 1.
    ortho.at(0, 0) = 2.0f / float(width);
    ortho.at(1, 1) = 2.0f / float(height);
    ortho.at(0, 3) = -1;
    ortho.at(1, 3) = -1;
    glUniformMatrix4fv(spriteU_.viewProj, 1, GL_FALSE, ortho.m);
    glUniform1i(spriteU_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Draws into the bound target over the current viewport, which the caller sets. The texture must
// not belong to that same target, since GL leaves reading and writing one image at once undefined.
// Depth test and blending stay off afterwards.
void ScenePass::DrawFullScreen(unsigned texture, float saturation, Vec3 channelLevels) {
    grade_.Use();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(gradeU_.texture, 0);
    glUniform1f(gradeU_.saturation, saturation);
    glUniform3f(gradeU_.levels, channelLevels.x, channelLevels.y, channelLevels.z);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
