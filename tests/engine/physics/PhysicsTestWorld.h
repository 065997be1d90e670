/*
 * Gives each physics test a world with a PhysicsWorld system in it and short ways to fill it.
 * SetUp must run before the helpers are used, and a fixture that overrides it calls this one
 * first. Boxes get a collider and no Rigidbody, which makes them static, while spheres get both.
 */
#pragma once
// A test world with the physics system and helpers to build boxes and spheres.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class PhysicsTestWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        physics_ = &world().AddSystem<engine::PhysicsWorld>();
    }

    engine::PhysicsWorld& physics() { return *physics_; }

    // The size is the full edge length: a box at z = 5 that is 1 deep has its front at 4.5.
    engine::GameObject* StaticBox(engine::Vec3 pos, engine::Vec3 size, int layer = 0,
                                  bool trigger = false) {
        auto* go = engine::GameObject::Create("box");
        go->setLayer(layer);
        go->transform().setPosition(pos);
        go->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) {
            b.size = size;
            b.isTrigger = trigger;
        });
        return go;
    }
    engine::GameObject* Ground(int layer = 0) {
        // Centred half its thickness down, so the top surface is at y = 0.
        return StaticBox({0, -0.5f, 0}, {200, 1, 200}, layer);
    }
    engine::Rigidbody* BodySphere(engine::Vec3 pos, float radius = 0.5f, float mass = 1.0f,
                                  int layer = 0) {
        auto* go = engine::GameObject::Create("ball");
        go->setLayer(layer);
        go->transform().setPosition(pos);
        go->AddComponent<engine::SphereCollider>(
            [&](engine::SphereCollider& s) { s.radius = radius; });
        return go->AddComponent<engine::Rigidbody>([&](engine::Rigidbody& r) { r.mass = mass; });
    }

    // Null until SetUp has run, so physics() must not be called before that.
    engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace testing_support
