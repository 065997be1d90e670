// Built when engine/physics is part of the build.
#include "content/city/LooseProp.h"
#include "content/city/OpenWorldScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace city {

// Walks the three lists independently and skips an entry whose object is null, so one missing
// object does not stop the rest.
void AddCityColliders(const CityObjects& objects) {
    for (const auto& m : objects.meshColliders)
        if (m.object)
            m.object->AddComponent<engine::MeshCollider>(
                [&](engine::MeshCollider& c) { c.sharedMesh = m.mesh; });
    for (const auto& b : objects.boxColliders)
        if (b.object)
            b.object->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
                c.size = b.size;
                c.isTrigger = b.trigger;
            });
    for (const auto& p : objects.looseProps) {
        if (!p.object) continue;
        p.object->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
            c.size = p.size;
            // Half the height up, so the box stands on the object's origin: a prop 1.2 high gets
            // centre y 0.6 and spans 0 to 1.2.
            c.center = {0, p.size.y / 2, 0};
        });
        // Only loose props get a body here; the mesh and box entries above receive a collider
        // alone.
        p.object->AddComponent<engine::Rigidbody>([&](engine::Rigidbody& r) {
            r.mass = p.mass;
            r.angularDrag = 0.3f;
        });
        p.object->AddComponent<LooseProp>();
    }
}

}  // namespace city
