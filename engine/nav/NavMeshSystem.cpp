/*
 * Looks the system up before adding it, so repeated calls share one instance.
 */
#include "engine/nav/NavMeshSystem.h"

namespace engine {

NavMeshSystem& NavMeshSystem::Of(World& world) {
    if (auto* sys = world.GetSystem<NavMeshSystem>()) return *sys;
    return world.AddSystem<NavMeshSystem>();
}

}  // namespace engine
