/*
 * Gathers shapes in CPU arrays and splits them into runs by texture, then uploads and draws the
 * lot in one flush. SetTexture only notes the texture; adding a shape opens a run when that
 * texture differs from the last run's. Runs are drawn in the order they were added, so later
 * shapes land on top where depth does not decide. The GL objects are made at the first flush that
 * has vertices and reused after that.
 */
#include "engine/render/DynamicBatch.h"

#include <epoxy/gl.h>

#include "engine/render/GpuResources.h"

namespace engine {

DynamicBatch::~DynamicBatch() {
    // Nothing was created if no flush ever drew, and without a live context no GL call may be
    // made.
    if (!vao_ || !gpu::contextAlive()) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

// The pointer is not owned and is read again in Flush, so the texture must outlive the batch's
// contents.
void DynamicBatch::SetTexture(const Texture* texture) { texture_ = texture; }

void DynamicBatch::ensureRun() {
    // Only the last run is compared, to keep the drawing order: textures A, B, A give three runs.
    if (runs_.empty() || runs_.back().texture != texture_)
        runs_.push_back({texture_, std::uint32_t(indices_.size()), 0});
}

void DynamicBatch::AddQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                           const BatchVertex& d) {
    ensureRun();
    auto base = std::uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c, d});
    // Indices count from the start of the shared vertex array: a second quad has base 4 and gives
    // 4 5 6, 4 6 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    runs_.back().indexCount += 6;
}

void DynamicBatch::AddTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    ensureRun();
    auto base = std::uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    runs_.back().indexCount += 3;
}

void DynamicBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    texture_ = nullptr;
}

void DynamicBatch::Flush(unsigned whiteTexture) {
    if (vertices_.empty() || !gpu::contextAlive()) {
        Clear();
        return;
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The vertex array object remembers this binding and the attribute layout, so the setup is
        // needed once.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        const GLsizei stride = sizeof(BatchVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(BatchVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * 4), indices_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : runs_) {
        if (!run.indexCount) continue;
        unsigned tex = run.texture ? run.texture->glTexture() : 0;
        glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture);
        // The offset is in bytes, four per index: a run starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(run.firstIndex) * 4));
    }
    glBindVertexArray(0);
    Clear();
}

}  // namespace engine
