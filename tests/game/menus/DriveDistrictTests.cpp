// The districts in the driving scene as its builder makes it: the barriers the
// garage's purchases lift, what they open, and where the further maps start.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/cars/CarParts.h"
#include "content/cars/CarResources.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Config.h"
#include "game/drive/SelectCar.h"
#include "game/menus/SelectDisc.h"
#include "game/run/RunState.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Loads the driving scenes with a chosen set of purchases and checks what stands in them and where
// the car starts. Set-up gives the world the systems and resources the scene builder needs; Drive
// then clears the save, writes the bought districts, loads the scene and runs two frames. Saved
// keys and the static choices in Config and SelectDisc are the only input, so a test must set
// those statics before it calls Drive. Afterwards the helpers look objects up by name in the
// current world.
class DriveDistrictTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
        Config::wasPreview = true;  // past the intro of the run's first drive
        world().AddSystem<engine::PhysicsWorld>();
        world().AddSystem<engine::InputSystem>(world());
        world().AddSystem<engine::AudioSystem>(true);
        world().AddSystem<engine::ui::EventSystem>();
        // The clips are kept in a static registry, apart from this test's world, so the click may
        // already be there from an earlier test.
        if (!engine::AudioClips::Has("click"))
            engine::AudioClips::Register("click", engine::AudioClip::GenerateClick());
        content::RegisterCarResources(world());
        // Both numbers use the same builder; what differs between the maps follows from the number
        // of the scene that is loaded.
        for (int scene : {2, 3})
            world().RegisterScene(scene, "Drive" + std::to_string(scene), scenes::BuildDriveScene);
    }
    void Drive(int scene, const std::set<int>& bought) {
        // Cleared first, so that one case's purchases do not open districts in the next. The keys
        // have to be written before the load, because the scene is set up from them.
        PlayerPrefs::DeleteAll();
        for (int d : bought) PlayerPrefs::SetInt("mapn" + std::to_string(d), 1);
        world().LoadScene(scene);
        RunFrames(2);  // the scene's objects awake, then start
    }
    // True only when the group exists, has children and every one of them is active. A missing or
    // empty group and a partly lifted barrier all count as not up.
    static bool BarriersUp(int district) {
        GameObject* group = GameObject::Find("map" + std::to_string(district));
        if (!group || group->transform().childCount() == 0) return false;
        bool up = true;
        for (engine::Transform* barrier : group->transform().children())
            up &= barrier->gameObject().activeSelf();
        return up;
    }
    // The first object with the name decides. One that is active itself but sits under a
    // switched-off parent is not standing, and a name that is not found gives false.
    static bool Standing(const char* name) {
        for (GameObject* go : engine::World::current().AllObjects())
            if (go->name() == name) return go->activeInHierarchy();
        return false;
    }
};

TEST_F(DriveDistrictTest, BoughtDistrictsLoseTheirBarriersAndOpenWhatTheyOpen) {
    struct Case {
        std::set<int> bought;
        bool buildCityRamp, stadium, bridge;
    } cases[] = {
        {{}, false, false, true},  {{1}, true, false, true},
        {{2}, false, false, true}, {{1, 2}, true, false, false},
        {{4}, false, true, true},  {{0, 1, 2, 3, 4, 5}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bought));
        Drive(2, c.bought);
        // District 0 is left out, though the last case buys it: barriers are checked for 1 to 5
        // only.
        for (int d = 1; d <= 5; ++d)
            EXPECT_EQ(BarriersUp(d), !c.bought.count(d)) << "district " << d;
        EXPECT_EQ(Standing("buildCityUnlock"), c.buildCityRamp);
        EXPECT_EQ(Standing("stadiumUnlock"), c.stadium);
        EXPECT_EQ(Standing("redCity_BuildCityBridge"), c.bridge);
    }
}

// The open world starts at the chosen district; a further map at its own, whatever
// district or level number the last play left.
TEST_F(DriveDistrictTest, EachMapStartsAtItsOwnDistrict) {
    struct Case {
        int scene, mapNumber;
        const char* start;
    } cases[] = {
        {2, 4, "SpawnPos4"}, {2, 0, "SpawnPos0"}, {3, 0, "SpawnPos3"}, {3, 5, "SpawnPos3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + " after district " + std::to_string(c.mapNumber));
        // Set before the load, as the spawn place is chosen while the scene starts. Scene 2
        // follows this number, while scene 3 uses SpawnPos3 for 0 and 5 alike.
        Config::mapNumber = c.mapNumber;
        // Nothing is bought here, so starting at district 4 does not depend on owning it.
        Drive(c.scene, {});
        auto* spawner = GameObject::Find("MoveOn")->GetComponent<SelectCar>();
        ASSERT_TRUE(spawner->spawnPos);
        EXPECT_EQ(spawner->spawnPos->name(), c.start);
        ASSERT_TRUE(spawner->firstCar);
        // A distance rather than an exact match, since two frames have already run with the car in
        // the scene.
        EXPECT_LT(engine::Distance(spawner->firstCar->transform().position(),
                                   spawner->spawnPos->transform().position()),
                  3.0f);
    }
}

// The car a drive spawns wears the rims, rim colour and spoiler the garage chose for it.
TEST_F(DriveDistrictTest, TheSpawnedCarWearsTheGaragesParts) {
    // Drive empties the save, so the parts checked below can come only from these statics, not
    // from saved garage keys.
    Config::car = 5;
    SelectDisc::drivenRim = content::RimMesh(3);
    SelectDisc::drivenRimColor = {1, 0, 0, 1};
    Config::currentSpoiler = content::SpoilerMesh(4);
    Drive(2, {});
    auto* spawner = GameObject::Find("MoveOn")->GetComponent<SelectCar>();
    ASSERT_TRUE(spawner->firstCar);
    engine::Transform* wheels = spawner->firstCar->transform().Find("CAR_WHEELS");
    ASSERT_NE(wheels, nullptr);
    for (engine::Transform* wheel : wheels->children()) {
        // The rim is each wheel's first child, and all the wheels are checked, not just one.
        GameObject& rim = wheel->GetChild(0)->gameObject();
        EXPECT_EQ(rim.GetComponent<engine::MeshFilter>()->mesh, content::RimMesh(3))
            << wheel->gameObject().name();
        // The chosen red has no green in it, so a rim left white would fail here.
        EXPECT_EQ(rim.GetComponent<engine::MeshRenderer>()->materialFor(0)->color.g, 0);
    }
    GameObject& mount = spawner->firstCar->transform().Find("SPOILER")->gameObject();
    EXPECT_EQ(mount.GetComponent<engine::MeshFilter>()->mesh, content::SpoilerMesh(4));
    EXPECT_EQ(mount.tag(), "Player");
}

}  // namespace
