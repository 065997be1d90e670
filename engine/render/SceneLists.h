#pragma once
// What the render system tracks, so a frame never scans every object, and what a
// frame's drawing counts.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Ref.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

struct GpuMesh;
class Light;

struct SceneLists {
    struct MeshEntry {
        Ref<MeshFilter> filter;
        Ref<MeshRenderer> renderer;
        // The filter's object, valid while the filter is: a switched-off object (a far
        // car) is passed over on its own flag, without touching its components.
        const GameObject* owner = nullptr;
        // Where it was last drawn from, kept while its transforms and mesh stay the same.
        unsigned version = 0;
        const GpuMesh* gpu = nullptr;
        Mat4 model;
        Vec3 centre;
        float radius = 0;
    };
    std::vector<MeshEntry> meshes;
    std::vector<Ref<SkinnedMeshRenderer>> skinned;
    std::vector<Ref<SpriteRenderer>> sprites;
    std::vector<Ref<TextMesh>> texts;
    std::vector<Ref<ParticleSystem>> particles;
    std::vector<Ref<Light>> lights;
    std::vector<Ref<LODGroup>> lodGroups;
    void Compact();
};

struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;        // submitted, before the GPU's clipping
    long shadowTriangles = 0;  // of them, into the sun's shadow map
    int cameras = 0;
    int culled = 0;  // meshes left out: out of view or below their level of detail
    // CPU time of the rendering thread:
    double buildSeconds = 0;   // gathering, culling and sorting, without GL calls
    double renderSeconds = 0;  // the whole frame in the renderer, GL calls included
    double shadowSeconds = 0;  // of it, the sun's shadow map (gathering and drawing)
};

}  // namespace engine
