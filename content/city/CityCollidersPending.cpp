// Built when engine/physics is not part of the build: the city stays without colliders.
#include "content/city/OpenWorldScene.h"
#include "engine/core/Log.h"

namespace city {

void AddCityColliders(const CityObjects& objects) {
    engine::Debug::Log(
        "City: " + std::to_string(objects.meshColliders.size() + objects.looseProps.size()) +
        " mesh and " + std::to_string(objects.boxColliders.size()) +
        " box colliders wait for the physics module");
}

}  // namespace city
