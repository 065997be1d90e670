#pragma once
// Draws the object's MeshFilter mesh with one material per submesh slot.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    // One per submesh; a missing slot reuses the last material.
    std::vector<MaterialPtr> materials;

    // The renderer's own copy of the first material (made on first use, so
    // changing it leaves other renderers sharing the original alone).
    MaterialPtr material();
    void setMaterial(MaterialPtr m);
    MaterialPtr sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void setSharedMaterial(MaterialPtr m);
    // The material drawn for a submesh, or null when there is none.
    Material* materialFor(std::size_t submesh) const;

    // Set by the renderer for each camera from the object's LODGroup: this
    // renderer belongs to a level of detail the camera does not show.
    bool hiddenByLod = false;

    // Drawn into the sun's shadow map (opaque submeshes only).
    bool castShadows = true;
    // What the shadow map draws in the object's mesh's place: a simpler one of the
    // same shape and submesh slots, whose outline the map's texels cannot tell from
    // the full one. Null: the object's own mesh.
    MeshDataPtr shadowMesh;

private:
    bool ownsFirst_ = false;
};

}  // namespace engine
