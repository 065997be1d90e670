/*
 * Draws the depth of the scene as the sun sees it into a texture the lit shader compares against.
 * Each frame Begin fits the light's matrix and works out the culling planes, the Offer methods
 * test meshes against them and add index ranges to casters_, and Finish sorts those and draws
 * equal ones as instances. Begin must have returned true first, as it empties the list and sets
 * what the later steps read. Casters hold plain pointers, so their meshes must stay alive and in
 * place until Finish is done.
 */
#include "engine/render/ShadowPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuResources.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScenePass.h"

namespace engine {

namespace {

// How far up the sun a caster may stand and still shade the view (tall buildings).
constexpr float kCasterReach = 250.0f;
// Must agree with the array size written out in kDepthVertex, which holds four vec4 for each
// instance.
constexpr int kInstances = 32;

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform vec4 uInstances[32 * 4];
uniform mat4 uViewProj;
void main() {
    int i = gl_InstanceID * 4;
    mat4 model = mat4(uInstances[i], uInstances[i + 1], uInstances[i + 2], uInstances[i + 3]);
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// The colour goes nowhere, as the framebuffer has no colour buffer; the depth GL writes by itself
// is the result.
constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

}  // namespace

ShadowPass::~ShadowPass() {
    if (!gpu::contextAlive()) return;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowPass::Init() {
    if (!depthOnly_.Build("shadow depth", kDepthVertex, kDepthFragment)) return false;
    viewProjU_ = depthOnly_.uniform("uViewProj");
    instancesU_ = depthOnly_.uniform("uInstances");
    casters_.reserve(2048);
    // A map exists from the start, so the lit shader always has one to read.
    resize(1);
    // resize sets fbo_ back to 0 when the driver refuses the map.
    return fbo_ != 0;
}

void ShadowPass::resize(int size) {
    if (size == size_ && depth_) return;
    if (!depth_) glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    // New storage under the same texture name, so depthTexture() stays the same when the size
    // changes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Read through a comparison: the filter then blends lit and shaded, not depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, drawing and reading colour must be switched off for the
    // framebuffer to count as complete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("Shadows: the driver refuses a " + std::to_string(size) +
                        " texel depth map; drawing without shadows");
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Kept even after a refusal, so the same size is not tried and logged again each frame; Begin
    // sees fbo_ at 0 and does without.
    size_ = size;
}

namespace {

// The corners of the view between the near plane and `distance`.
void SliceCorners(const Camera& camera, float distance, Vec3 corners[8]) {
    // The far end stays at least 0.1 past the near plane, so a very short distance still gives a
    // slice with some volume.
    const float n = camera.nearClipPlane, f = std::max(n + 0.1f, distance);
    const float aspect = camera.aspect();
    int k = 0;
    for (float d : {n, f}) {
        // Half the height of the view at depth d: 60 degrees and d = 10 give 10 * tan 30 = 5.77.
        // An orthographic view has the same height at both ends.
        float h = camera.orthographic ? camera.orthographicSize
                                      : d * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f})
                corners[k++] = camera.transform().TransformPoint({sx * h * aspect, sy * h, d});
    }
}

}  // namespace

// Fits a box round the bounding sphere of the slice, not round its corners: a sphere is equally
// wide from every side, so the scale does not change with the view's direction.
Mat4 ShadowPass::FitToView(const Camera& camera, Vec3 sun, float distance, int resolution,
                           float casterReach) {
    Vec3 corners[8];
    SliceCorners(camera, distance, corners);
    Vec3 centre{};
    for (Vec3 c : corners) centre += c;
    centre = centre / 8.0f;
    float radius = 0;
    for (Vec3 c : corners) radius = std::max(radius, Distance(c, centre));
    // Whole metres: the map's size stays put while the camera turns.
    radius = std::ceil(radius);
    sun = sun.normalized();
    // The up vector must not run along the sun, so a sun within about 8 degrees of vertical takes
    // forward instead.
    Vec3 up = std::fabs(sun.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Mat4 view = Mat4::TRS({}, Quat::LookRotation(sun, up), Vec3::one()).inverse();
    Vec3 c = view.MultiplyPoint(centre);
    // Metres per texel: radius 64 on a 1024 map gives 0.125, and a centre at x = 10.3 snaps to
    // floor(82.4) * 0.125 = 10.25.
    float texel = 2 * radius / float(std::max(resolution, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Only the side towards the sun is extended: casters there can stand outside the view and
    // still shade it.
    const float zNear = c.z - radius - casterReach, zFar = c.z + radius;
    Mat4 proj;
    proj.at(0, 0) = 1 / radius;
    proj.at(0, 3) = -c.x / radius;
    proj.at(1, 1) = 1 / radius;
    proj.at(1, 3) = -c.y / radius;
    // Positive, as this view looks along +z: zNear lands on -1 and zFar on 1.
    proj.at(2, 2) = 2 / (zFar - zNear);
    proj.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return proj * view;
}

bool ShadowPass::Begin(const Camera& camera, Vec3 sunDirection) {
    casters_.clear();
    const RenderSettingsData& rs = RenderSettings::current();
    if (!rs.shadows || rs.shadowResolution <= 0 || rs.shadowDistance <= 0 ||
        sunDirection.sqrLength() < 1e-6f)
        return false;
    resize(std::clamp(rs.shadowResolution, 16, 8192));
    if (!fbo_) return false;
    // Nothing is drawn past the far plane, so no texels are spent there.
    distance_ = std::min(rs.shadowDistance, camera.farClipPlane);
    lightViewProj_ = FitToView(camera, sunDirection, distance_, size_, kCasterReach);
    FrustumPlanes(lightViewProj_, planes_);
    // The map is read only by what the camera sees up to `distance_`: a caster
    // counts when the path of its shadow meets that slice.
    FrustumPlanes(camera.viewProjection(), slicePlanes_);
    const Vec3 eye = camera.transform().position(), ahead = camera.transform().forward();
    // A seventh plane closes the slice: a point at depth d ahead of the eye scores distance_ - d,
    // which is negative past the end.
    slicePlanes_[6] = {-ahead.x, -ahead.y, -ahead.z, Dot(ahead, eye) + distance_};
    Vec3 corners[8];
    SliceCorners(camera, distance_, corners);
    sliceBottom_ = corners[0].y;
    for (Vec3 c : corners) sliceBottom_ = std::min(sliceBottom_, c.y);
    sun_ = sunDirection.normalized();
    return true;
}

// Takes the shadow as the caster's sphere swept along the sun, and rejects it when both ends lie
// outside the same plane, as everything between them then does too. A sweep that misses the view
// without being outside any single plane is kept, at the cost of a needless draw.
bool ShadowPass::shadeReachesView(Vec3 centre, float radius) const {
    // A sun near the horizon throws shadows far: reach as far as the map does.
    const float down = -sun_.y;
    // How far the sphere travels until its top is down at sliceBottom_: 20 m above it with down =
    // 0.5 gives 40 m. A caster wholly below gives 0, leaving just the sphere itself to test.
    const float length =
        down > 0.05f ? std::max(0.0f, centre.y + radius - sliceBottom_) / down : kCasterReach;
    const Vec3 end = centre + sun_ * length;
    // Past the sphere's radius the map's filter and offsets still reach a little.
    const float r = radius + 1.0f;
    for (const Vec4& p : slicePlanes_)
        if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -r &&
            p.x * end.x + p.y * end.y + p.z * end.z + p.w < -r)
            return false;
    return true;
}

// Opaque, lit submeshes cast (glowing lamps and signs, glass and sky do not); neighbours go
// out as one range. The entry's matrix and bounds are the camera pass's, kept up to date.
void ShadowPass::Offer(SceneLists::MeshEntry& entry, const GpuMesh& gpu,
                       const MeshRenderer& renderer) {
    // The first sphere test asks whether the caster falls inside the map at all, the second
    // whether its shadow matters to this camera.
    if (!renderer.castShadows || !SphereVisible(planes_, entry.centre, entry.radius) ||
        !shadeReachesView(entry.centre, entry.radius))
        return;
    for (std::uint32_t s = 0; s < gpu.submeshes.size(); ++s) {
        const GpuMesh::Range& r = gpu.submeshes[s];
        const Material* m = renderer.materialFor(s);
        if (!r.count || !m || m->transparent() || !m->lit) continue;
        if (!casters_.empty() && casters_.back().mesh == &gpu &&
            casters_.back().firstIndex + casters_.back().indexCount == r.first) {
            casters_.back().indexCount += r.count;
            continue;
        }
        casters_.push_back({&gpu, r.first, r.count, entry.model});
    }
}

// No renderer is passed, so castShadows and the materials play no part here. The identity matrix
// leaves the vertices where skinning put them.
void ShadowPass::OfferSkinned(const GpuMesh& gpu) {  // skinned into world space
    if (!SphereVisible(planes_, gpu.boundsCentre, gpu.boundsRadius) ||
        !shadeReachesView(gpu.boundsCentre, gpu.boundsRadius))
        return;
    for (const GpuMesh::Range& r : gpu.submeshes)
        if (r.count) casters_.push_back({&gpu, r.first, r.count, Mat4{}});
}

void ShadowPass::Finish(FrameStats& stats) {
    const double t0 = Time::threadCpuSeconds();
    // Brings equal ranges side by side, which draw needs to find its runs, and keeps changes of
    // vertex array few.
    std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.firstIndex < b.firstIndex;
    });
    const double sorted = Time::threadCpuSeconds();
    stats.buildSeconds += sorted - t0;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // Set before the clear for a reason: a scissor left on, or a depth mask left off, would limit
    // glClear as well.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Both faces are drawn, so a single-sided surface casts whichever way it faces the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Slope-scaled bias: surfaces turned away from the sun do not shade themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depthOnly_.Use();
    glUniformMatrix4fv(viewProjU_, 1, GL_FALSE, lightViewProj_.m);
    draw(stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    Mat4 bias;
    // Halves and shifts, taking clip space's -1..1 to the 0..1 that texture lookups and stored
    // depths use.
    bias.at(0, 0) = bias.at(1, 1) = bias.at(2, 2) = 0.5f;
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    shadowMatrix_ = bias * lightViewProj_;
    // CPU time of this thread, without the sort, which went to buildSeconds.
    stats.shadowSeconds += Time::threadCpuSeconds() - sorted;
}

void ShadowPass::draw(FrameStats& stats) {
    float data[kInstances * 16];
    const GpuMesh* bound = nullptr;
    for (std::size_t i = 0, end = casters_.size(); i < end;) {
        std::size_t runEnd = i + 1;
        // A run ends at a different range or at a full array: 70 equal casters go out as 32, 32
        // and 6.
        while (runEnd < end && runEnd - i < std::size_t(kInstances) &&
               casters_[runEnd].SameDraw(casters_[i]))
            ++runEnd;
        for (std::size_t k = i; k < runEnd; ++k)
            std::copy(casters_[k].model.m, casters_[k].model.m + 16, data + (k - i) * 16);
        glUniform4fv(instancesU_, GLsizei((runEnd - i) * 4), data);
        const Caster& c = casters_[i];
        if (c.mesh != bound) {
            glBindVertexArray(c.mesh->vao);
            bound = c.mesh;
        }
        // The offset is in bytes, four to an index: firstIndex 300 starts at byte 1200.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(std::uintptr_t(c.firstIndex) * 4),
                                GLsizei(runEnd - i));
        ++stats.drawCalls;
        const long triangles = long(c.indexCount / 3) * long(runEnd - i);
        stats.triangles += triangles;
        stats.shadowTriangles += triangles;
        i = runEnd;
    }
}

}  // namespace engine
