#pragma once
// A scene's GPU copies made when it loads: every mesh and texture its renderers
// can show, active or not, and the glyphs of its 3D texts. Showing a hidden
// object later (a panel, a car, the driver on foot) then costs no upload in the
// middle of play.
namespace engine {

struct SceneLists;
class GpuMeshCache;

void UploadSceneResources(const SceneLists& lists, GpuMeshCache& meshes);

}  // namespace engine
