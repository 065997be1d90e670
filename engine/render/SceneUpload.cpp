/*
 * Walks a scene's lists and asks for each resource its renderers use; the request itself is what
 * makes the GPU copy, so the returned handles are dropped. Null references and unset textures are
 * passed over. Texts come last, because their glyphs must all be prepared before the shared atlas
 * texture is uploaded.
 */
#include "engine/render/SceneUpload.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScenePass.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

void uploadTexture(const TexturePtr& texture) {
    if (texture) texture->glTexture();
}

void uploadMaterials(const std::vector<MaterialPtr>& materials) {
    for (const MaterialPtr& m : materials)
        if (m) uploadTexture(m->mainTexture());
}

}  // namespace

void UploadSceneResources(const SceneLists& lists, GpuMeshCache& meshes) {
    for (const auto& entry : lists.meshes) {
        MeshFilter* filter = entry.filter.get();
        if (!filter) continue;
        // Fetched before the renderer check, so a filter without a MeshRenderer still gets its
        // mesh.
        meshes.Get(filter->mesh);
        if (auto* renderer = filter->GetComponent<MeshRenderer>())
            uploadMaterials(renderer->materials);
    }
    // Skinned meshes are posed and uploaded every frame; their textures are not.
    for (const auto& ref : lists.skinned)
        if (SkinnedMeshRenderer* s = ref.get()) uploadMaterials(s->materials);
    for (const auto& ref : lists.sprites)
        if (SpriteRenderer* s = ref.get(); s && s->sprite) uploadTexture(s->sprite->texture);
    for (const auto& ref : lists.particles)
        if (ParticleSystem* p = ref.get()) uploadTexture(p->texture);
    FontAtlas& atlas = FontAtlas::Shared();
    for (const auto& ref : lists.texts)
        if (TextMesh* t = ref.get()) {
            atlas.Prepare(t->fontStyle, t->fontSize, DecodeUtf8(t->text));
            // Prepared whatever the text holds now, so a text that changes to these glyphs during
            // play finds them ready.
            atlas.Prepare(t->fontStyle, t->fontSize, FontAtlas::kNumberGlyphs);
        }
    // Once after the loop, not per text; the upload below has to follow it to carry the new
    // glyphs.
    atlas.ApplyIfChanged();
    uploadTexture(atlas.texture());
}

}  // namespace engine
