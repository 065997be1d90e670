/*
 * Walks the mesh filters under a root, sorts the submeshes of the eligible ones into batches, then
 * creates one combined object per batch and disables the source renderers. Vertices are brought
 * into the root's space, because the combined objects are created as its children. The walk over
 * the sources ends before the first combined object is made.
 */
#include "engine/render/StaticBatching.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Material (null: drawn with vertex colours), layer, chunk x, chunk z.
using BatchKey = std::tuple<const Material*, int, int, int>;

struct Batch {
    MaterialPtr material;
    std::vector<CombineInstance> parts;
};

bool Mergeable(const MeshFilter& filter, const MeshRenderer* renderer) {
    if (!filter.mesh || filter.mesh->positions.empty() || !filter.gameObject().activeInHierarchy())
        return false;
    // With no renderer there is no material to test; such a piece is merged under the null
    // material.
    if (!renderer) return true;
    if (!renderer->isActiveAndEnabled()) return false;
    for (std::size_t s = 0; s < filter.mesh->submeshes.size(); ++s) {
        const Material* m = renderer->materialFor(s);
        // One transparent submesh keeps the whole piece out, since a renderer can be switched off
        // only as a whole.
        if (m && m->transparent()) return false;
    }
    return true;
}

int Chunk(float v, float size) {
    // Floor rather than truncation, so the chunks beside zero are no wider than the others: with
    // size 200, -50 gives -1 and 50 gives 0.
    return int(std::floor(v / size));
}

}  // namespace

int CombineStaticMeshes(GameObject& root, float chunkSize) {
    const Mat4 toRoot = root.transform().localToWorldMatrix().inverse();
    std::map<BatchKey, Batch> batches;
    std::vector<MeshFilter*> merged;
    for (MeshFilter* filter : root.GetComponentsInChildren<MeshFilter>()) {
        GameObject& go = filter->gameObject();
        MeshRenderer* renderer = go.GetComponent<MeshRenderer>();
        if (!Mergeable(*filter, renderer)) continue;
        Mat4 toBatch = toRoot * go.transform().localToWorldMatrix();
        // The piece's origin picks the chunk, so a piece that straddles a border goes whole into
        // one chunk.
        Vec3 at = go.transform().position();
        int cx = Chunk(at.x, chunkSize), cz = Chunk(at.z, chunkSize);
        for (std::size_t s = 0; s < filter->mesh->submeshes.size(); ++s) {
            if (filter->mesh->submeshes[s].empty()) continue;
            MaterialPtr material;
            // Submeshes beyond the last material reuse it: submesh 3 with two materials takes
            // index 1.
            if (renderer && !renderer->materials.empty())
                material = renderer->materials[std::min(s, renderer->materials.size() - 1)];
            Batch& batch = batches[{material.get(), go.layer(), cx, cz}];
            batch.material = material;
            batch.parts.push_back({filter->mesh, toBatch, int(s)});
        }
        merged.push_back(filter);
    }
    for (auto& [key, batch] : batches) {
        GameObject* go = GameObject::Create("Combined Mesh", &root.transform());
        go->setLayer(std::get<1>(key));
        go->AddComponent<MeshFilter>()->mesh = CombineMeshes(batch.parts, true);
        if (batch.material) go->AddComponent<MeshRenderer>()->setSharedMaterial(batch.material);
    }
    // Off, not gone: the pieces' meshes still serve colliders and game code.
    for (MeshFilter* filter : merged) {
        GameObject& go = filter->gameObject();
        MeshRenderer* renderer = go.GetComponent<MeshRenderer>();
        // A piece without a renderer gets one just to hold the disabled state, which also makes
        // Mergeable turn it down on a second call.
        if (!renderer) renderer = go.AddComponent<MeshRenderer>();
        renderer->setEnabled(false);
    }
    return int(merged.size());
}

}  // namespace engine
