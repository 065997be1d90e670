/*
 * Holds the process-wide context flag and upload counters, and deletes GL names only while a
 * context is alive. Texture's destructor relies on both the flag and the context generation.
 */
#include "engine/render/GpuResources.h"

#include <epoxy/gl.h>

#include "engine/render/Texture.h"

namespace engine::gpu {
namespace {
bool alive = false;
unsigned generation = 0;
unsigned long uploads = 0;
std::uint64_t texels = 0;
}  // namespace

bool contextAlive() {
    return alive;
}
void setContextAlive(bool on) {
    // Only a change from off to on counts as a new context; repeating the call leaves the
    // generation alone.
    if (on && !alive) ++generation;
    alive = on;
}
unsigned contextGeneration() {
    return generation;
}

unsigned long uploadCount() {
    return uploads;
}
std::uint64_t uploadedTexels() {
    return texels;
}
void countUpload(std::uint64_t pixels) {
    ++uploads;
    texels += pixels;
}

void ReleaseTexture(unsigned id) {
    if (alive && id) glDeleteTextures(1, &id);
}
void ReleaseFramebuffer(unsigned id) {
    if (alive && id) glDeleteFramebuffers(1, &id);
}
void ReleaseRenderbuffer(unsigned id) {
    if (alive && id) glDeleteRenderbuffers(1, &id);
}

// Acts on the texture currently bound to GL_TEXTURE_2D, so bind it first. Neither minifying filter
// reads mipmaps, so a single level is enough.
void ApplySampling(int filterMode, int wrapMode) {
    GLint filter = filterMode == int(FilterMode::Point) ? GL_NEAREST : GL_LINEAR;
    GLint wrap = wrapMode == int(WrapMode::Clamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace engine::gpu

namespace engine {
Texture::~Texture() {
    // A name from an earlier context may now belong to another texture, so it is deleted only when
    // the generations match.
    if (glGeneration_ == gpu::contextGeneration()) gpu::ReleaseTexture(glId_);
}
}  // namespace engine
