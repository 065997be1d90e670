/*
 * Puts barrier walls along one waypoint loop of the loaded scene. The loop number becomes a child
 * name under "Ways", that child's waypoint holder feeds a wall builder added to the same object,
 * and the builder runs at once.
 */
#include "content/traffic/LoopWalls.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/traffic/TorviWallBuilder.h"

namespace traffic {

namespace {

constexpr const char* kWallResource = "LoopWall";

// A 1 m block of striped-barrier orange; the builder's scale gives its size.
engine::GameObject* BuildWallBlock() {
    const engine::MaterialPtr paint = engine::Material::Create({0.93f, 0.45f, 0.12f, 1});
    engine::GameObject* wall =
        engine::CreatePrimitive(engine::PrimitiveType::Cube, kWallResource, paint);
    wall->AddComponent<engine::BoxCollider>();
    return wall;
}

}  // namespace

// Loop 3 looks for the child "w3" of "Ways". A missing "Ways", a missing child and a child without
// a holder all end in the same logged error, before anything is registered or added.
TorviWallBuilder* BuildLoopWalls(engine::World& world, int loop) {
    const std::string name = "w" + std::to_string(loop);
    engine::GameObject* ways = engine::GameObject::Find("Ways");
    engine::Transform* chain = ways ? ways->transform().Find(name) : nullptr;
    auto* holder = chain ? chain->gameObject().GetComponent<Waypoints_Holder>() : nullptr;
    if (!holder) {
        engine::Debug::LogError("Loop walls: this scene has no waypoint loop " + name);
        return nullptr;
    }
    // The block is registered once per world, so walls on a second loop reuse the resource.
    if (!world.HasResource(kWallResource)) world.RegisterResource(kWallResource, BuildWallBlock);
    auto* builder = chain->gameObject().AddComponent<TorviWallBuilder>([&](TorviWallBuilder& b) {
        b.wayholder = holder;
        b.wallMesh = kWallResource;
        b.loopWall = true;
        b.HeigthWall = 1.2f;
        b.WeightWall = 0.4f;
    });
    builder->BuildWalls();
    engine::Debug::Log("Loop walls: " + std::to_string(builder->walls.size()) + " walls along " +
                       name);
    return builder;
}

}  // namespace traffic
