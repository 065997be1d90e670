#pragma once
// A test world with an input system and an empty virtual input registry.
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestWorld.h"

class InputTestWorld : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        input = &world().AddSystem<engine::InputSystem>(world());
        engine::CrossPlatformInputManager::Clear();
    }
    void TearDown() override {
        engine::CrossPlatformInputManager::Clear();
        TestWorld::TearDown();
    }

    engine::InputSystem* input = nullptr;
};
