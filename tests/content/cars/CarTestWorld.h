#pragma once
// A test world with physics, the car resources and a long flat ground strip
// along +z, with helpers to spawn a car and start it rolling.
#include <string>

#include "content/cars/CarResources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_Settings.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class CarTestWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        world().AddSystem<engine::PhysicsWorld>();
        content::RegisterCarResources(world());
        Box({0, -0.5f, 400}, {80, 1, 1000});
    }
    void Box(engine::Vec3 center, engine::Vec3 size, engine::Quat rotation = {},
             const char* name = "ground") {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPositionAndRotation(center, rotation);
        go->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) { b.size = size; });
    }
    engine::RCC_CarControllerV3* Spawn(const std::string& name, engine::Vec3 at = {0, 0.5f, 0}) {
        engine::GameObject* go = world().Instantiate(name, at, {});
        EXPECT_NE(go, nullptr) << name;
        RunFrames(30);  // settle on the springs
        return go ? go->GetComponent<engine::RCC_CarControllerV3>() : nullptr;
    }
    // Starts the car rolling at `kmh` along its nose, wheels turning with it, as a run-up would.
    void Launch(engine::RCC_CarControllerV3* car, float kmh) {
        float v = kmh / 3.6f;
        car->rigid()->setVelocity(car->transform().forward() * v);
        for (auto& w : car->allWheelColliders)
            w->wheelCollider->setAngularVelocity(v / w->wheelCollider->radius);
        car->gasInput = 0.3f;
        RunFrames(10);
    }
};

}  // namespace testing_support
