// Engine state that used to live for the whole process belongs to the world:
// whatever one world left behind, the next starts from the defaults.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

TEST(WorldState, ANewWorldStartsClean) {
    struct Case {
        const char* what;
        std::function<void()> change;
        // Asked twice: false in the changed world, then true in the next one.
        std::function<bool()> isDefault;
    };
    const Case cases[] = {
        {"render settings", [] { RenderSettings::current().fog = true; },
         [] { return !RenderSettings::current().fog; }},
        {"virtual input registry",
         [] {
             CrossPlatformInputManager::RegisterVirtualAxis("Horizontal");
             CrossPlatformInputManager::SetAxis("Horizontal", 1);
         },
         [] { return !CrossPlatformInputManager::AxisExists("Horizontal"); }},
        {"listener pause", [] { AudioListener::setPause(true); },
         [] { return !AudioListener::pause(); }},
        {"listener volume", [] { AudioListener::setVolume(0.25f); },
         [] { return AudioListener::volume() == 1.f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block ends this world before the second is made, so the two never overlap.
            World first;
            c.change();
            // Without this check, a change that did nothing would let the test pass for the wrong
            // reason.
            EXPECT_FALSE(c.isDefault()) << "the change took";
        }
        World second;
        EXPECT_TRUE(c.isDefault());
    }
}

TEST(WorldState, ASharedHolderKeepsItsCopyAfterTheWorldGoes) {
    std::shared_ptr<ListenerSwitches> held;
    {
        World world;
        held = world.sharedState<ListenerSwitches>();
        // Set through the static call and read back through the held pointer below, which shows
        // that both reach the same object.
        AudioListener::setVolume(0.5f);
    }
    // The world has gone, but shared ownership keeps the object and its last value alive.
    EXPECT_EQ(held->volume, 0.5f);
    World next;
    // As held still owns the old object, its address cannot be reused, so unequal pointers prove
    // that the new world made its own.
    EXPECT_NE(next.sharedState<ListenerSwitches>(), held);
}
