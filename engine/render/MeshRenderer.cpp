/*
 * Manages the material slots, tracking whether slot 0 is this renderer's own so that material()
 * copies a shared one only once.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

MaterialPtr MeshRenderer::material() {
    if (materials.empty()) {
        materials.push_back(Material::Create());
        ownsFirst_ = true;
    } else if (!ownsFirst_) {
        materials[0] = std::make_shared<Material>(*materials[0]);
        ownsFirst_ = true;
    }
    return materials[0];
}

void MeshRenderer::setMaterial(MaterialPtr m) {
    setSharedMaterial(std::move(m));
    // Marks the given material as owned, so material() returns this very object instead of a copy.
    ownsFirst_ = true;
}

void MeshRenderer::setSharedMaterial(MaterialPtr m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
    ownsFirst_ = false;
}

Material* MeshRenderer::materialFor(std::size_t submesh) const {
    if (materials.empty()) return nullptr;
    // Clamps to the last slot: with 2 materials, submesh 5 uses slot 1.
    return materials[std::min(submesh, materials.size() - 1)].get();
}

}  // namespace engine
