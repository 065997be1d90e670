/*
 * Keeps an offscreen picture that can be drawn into, bound as a texture and read back, with CPU
 * pixels for when there is no GL context. The GL objects are made by createGl on first use, from
 * glTexture or BindForDrawing, so construction needs no context. ReadBack takes the framebuffer's
 * pixels once there is one and otherwise returns cpu_, which FillCpu sets.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include "engine/render/GpuResources.h"

namespace engine {

RenderTexture* RenderTexture::active = nullptr;

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    // A size of 0 or less becomes 1, so the pixel buffer is never empty.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    cpu_.assign(std::size_t(width_) * height_, Color32{0, 0, 0, 0});
}

RenderTexture::~RenderTexture() {
    if (active == this) active = nullptr;
    Release();
}

void RenderTexture::Release() {
    if (glGeneration_ == gpu::contextGeneration()) {  // names of a closed context are gone
        gpu::ReleaseFramebuffer(fbo_);
        gpu::ReleaseRenderbuffer(depth_);
        gpu::ReleaseTexture(glId_);
    }
    // Zeroed either way, so the next use builds new objects.
    fbo_ = depth_ = glId_ = 0;
}

void RenderTexture::createGl() {
    glGenTextures(1, &glId_);
    glGeneration_ = gpu::contextGeneration();
    glBindTexture(GL_TEXTURE_2D, glId_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    gpu::ApplySampling(int(filterMode), int(WrapMode::Clamp));
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glId_, 0);
    // Any positive depthBits gives the same 24-bit buffer, 16 included.
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
}

unsigned RenderTexture::glTexture() const {
    if (!gpu::contextAlive()) return 0;
    // Names from an earlier context mean nothing in the present one, so new objects are made
    // without releasing the old names.
    if (!glId_ || glGeneration_ != gpu::contextGeneration())
        const_cast<RenderTexture*>(this)->createGl();
    glBindTexture(GL_TEXTURE_2D, glId_);
    // filterMode may have changed since creation, so sampling is set on each call.
    gpu::ApplySampling(int(filterMode), int(WrapMode::Clamp));
    return glId_;
}

void RenderTexture::BindForDrawing() {
    if (!gpu::contextAlive()) return;
    if (!fbo_) createGl();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    drawn_ = true;
}

std::vector<Color32> RenderTexture::ReadBack() const {
    if (!gpu::contextAlive() || !fbo_) return cpu_;
    std::vector<Color32> out(std::size_t(width_) * height_);
    GLint previous = 0;
    // The caller's binding is put back at the end, so a read in the middle of drawing does not
    // divert what follows.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return out;
}

void RenderTexture::FillCpu(Color c) {
    std::fill(cpu_.begin(), cpu_.end(), ToColor32(c));
    drawn_ = true;
}

}  // namespace engine
