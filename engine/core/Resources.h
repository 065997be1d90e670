#pragma once
// Named resources the way game code builds them: `Resources::Instantiate("car3")`
// builds the object registered under that name with World::RegisterResource.
#include <string_view>

#include "engine/core/World.h"

namespace engine {

class Resources {
public:
    static GameObject* Instantiate(std::string_view name) {
        return World::current().Instantiate(name);
    }
    static GameObject* Instantiate(std::string_view name, Vec3 position, Quat rotation,
                                   Transform* parent = nullptr) {
        return World::current().Instantiate(name, position, rotation, parent);
    }
    static bool Exists(std::string_view name) { return World::current().HasResource(name); }
};

}  // namespace engine
