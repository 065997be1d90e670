#pragma once
// Whether a GL context is current, and deferred release of GL names: textures
// and meshes may outlive the window (or never see one), so their destructors
// only free GPU objects while a context is alive.
#include <cstdint>

namespace engine::gpu {

bool contextAlive();
void setContextAlive(bool alive);
// Counts the contexts made so far: GL names from an earlier context mean nothing
// in the current one (a process may open several windows one after another).
unsigned contextGeneration();
// Meshes and textures sent to the GPU so far (not the per-frame streamed batches;
// skinned meshes, posed anew each frame, count every frame): a frame that shows
// only what its scene load prepared adds nothing else.
unsigned long uploadCount();
// Texture pixels sent so far (whole pictures and the changed rectangles of updates).
std::uint64_t uploadedTexels();
void countUpload(std::uint64_t texels = 0);
void ReleaseTexture(unsigned id);
void ReleaseFramebuffer(unsigned id);
void ReleaseRenderbuffer(unsigned id);
// Sampling parameters from the engine's filter and wrap settings.
void ApplySampling(int filterMode, int wrapMode);

}  // namespace engine::gpu
