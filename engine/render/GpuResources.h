#pragma once
// Whether a GL context is current, and deferred release of GL names: textures
// and meshes may outlive the window (or never see one), so their destructors
// only free GPU objects while a context is alive.
namespace engine::gpu {

bool contextAlive();
void setContextAlive(bool alive);
// Counts the contexts made so far: GL names from an earlier context mean nothing
// in the current one (a process may open several windows one after another).
unsigned contextGeneration();
void ReleaseTexture(unsigned id);
void ReleaseFramebuffer(unsigned id);
void ReleaseRenderbuffer(unsigned id);
// Sampling parameters from the engine's filter and wrap settings.
void ApplySampling(int filterMode, int wrapMode);

}  // namespace engine::gpu
