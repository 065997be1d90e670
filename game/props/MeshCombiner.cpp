/*
 * Bakes the child meshes into one while the object is detached and reset to the origin, then hangs
 * it back under its old parent. The object is inactive during the work and ends up active,
 * whatever it was before. The combined mesh also goes to a MeshCollider if the object has one.
 */
#include "game/props/MeshCombiner.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshCombine.h"

void MeshCombiner::Awake() {
    engine::GameObject& self = gameObject();
    engine::Transform& t = transform();
    self.SetActive(false);
    engine::Transform* parent = t.parent();
    // Read before the reset below, which overwrites the only record of the object's place under
    // its parent.
    const engine::Vec3 position = t.localPosition(), scale = t.localScale();
    const engine::Quat rotation = t.localRotation();
    t.SetParent(nullptr, false);
    t.setLocalPosition({});
    t.setLocalRotation({});
    t.setLocalScale(engine::Vec3::one());

    // With the object at the origin the parts' world matrices are their place in its mesh.
    std::vector<engine::CombineInstance> parts;
    for (auto* filter : self.GetComponentsInChildren<engine::MeshFilter>(true)) {
        // The object's own mesh is not merged; the combined one replaces it.
        if (&filter->gameObject() == &self || !filter->mesh) continue;
        parts.push_back({filter->mesh, filter->transform().localToWorldMatrix()});
        filter->gameObject().SetActive(false);
        engine::Destroy(&filter->gameObject());
    }
    auto* own = self.GetComponent<engine::MeshFilter>();
    if (!own) own = self.AddComponent<engine::MeshFilter>();
    own->mesh = engine::CombineMeshes(parts);
    if (auto* collider = self.GetComponent<engine::MeshCollider>())
        collider->sharedMesh = own->mesh;

    t.SetParent(parent, false);
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
    t.setLocalScale(scale);
    self.SetActive(true);
}
