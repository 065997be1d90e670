#pragma once
// What a test world needs to load the menu scene through its own builder: the
// physics, input, audio and UI systems, the menu's two sounds, the car
// resources and the scene registered as the game registers it.
#include <string>

#include "content/cars/CarResources.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"

struct MenuWorld {
    engine::InputSystem* input = nullptr;
    engine::ui::EventSystem* ui = nullptr;
};

inline MenuWorld AddMenuWorld(engine::World& world) {
    MenuWorld out;
    world.AddSystem<engine::PhysicsWorld>();
    out.input = &world.AddSystem<engine::InputSystem>(world);
    world.AddSystem<engine::AudioSystem>(true);
    out.ui = &world.AddSystem<engine::ui::EventSystem>();
    for (const char* clip : {"click", "jingle"})
        if (!engine::AudioClips::Has(clip))
            engine::AudioClips::Register(clip, std::string(clip) == "click"
                                                   ? engine::AudioClip::GenerateClick()
                                                   : engine::AudioClip::GenerateJingle());
    content::RegisterCarResources(world);
    world.RegisterScene(4, "Garages", scenes::BuildMenuScene);
    return out;
}
