// Built when engine/physics is part of the build.
#include "content/city/OpenWorldScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace city {

void AddCityColliders(const CityObjects& objects) {
    for (const auto& go : objects.meshColliders)
        if (go) go->AddComponent<engine::MeshCollider>();
    for (const auto& b : objects.boxColliders)
        if (b.object)
            b.object->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
                c.size = b.size;
                c.isTrigger = b.trigger;
            });
}

}  // namespace city
