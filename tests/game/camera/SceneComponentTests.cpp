// The small camera and scene components: righting a car on its roof, per-layer
// draw distances, clearing props away, chained cinematic shots, the driver
// seen in a car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/camera/LimitRenderDistance.h"
#include "game/camera/MoveZ.h"
#include "game/camera/ObjRemover.h"
#include "game/camera/ResetRotation.h"
#include "game/camera/playersInside.h"
#include "game/core/Config.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class SceneComponentTest : public testing_support::TestWorld {};

TEST_F(SceneComponentTest, ACarOnItsRoofIsRightedAfterItsWait) {
    GameObject* car = GameObject::Create("car");
    // Rolled by 180 degrees the car's up vector points down, while the yaw of 30 gives the righted
    // car a heading to keep.
    car->transform().SetPositionAndRotation({5, 0.5f, 2}, Quat::Euler(0, 30, 180));
    car->AddComponent<ResetRotation>();
    // The checks at 2.5 s and 3.5 s bracket the wait of three seconds.
    RunSeconds(2.5f);
    EXPECT_LT(car->transform().up().y, 0) << "not before three seconds";
    RunSeconds(1);
    EXPECT_GT(car->transform().up().y, 0.999f);
    // From 0.5 to 1.5: the lift is added to the height the car lay at.
    EXPECT_NEAR(car->transform().position().y, 1.5f, 1e-3f) << "lifted a metre";
    Vec3 f = car->transform().forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, 30, 0.1f) << "facing the way it faced";
}

TEST_F(SceneComponentTest, AnUprightCarIsLeftAlone) {
    GameObject* car = GameObject::Create("car");
    // At 60 degrees the up vector still has a height of 0.5, so the car counts as upright and must
    // not be lifted even after five seconds.
    car->transform().SetPositionAndRotation({0, 0.5f, 0}, Quat::Euler(0, 0, 60));  // on two wheels
    car->AddComponent<ResetRotation>();
    RunSeconds(5);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 1e-4f);
}

TEST_F(SceneComponentTest, LayerDrawDistancesAreSetOnTheCamera) {
    GameObject* go = GameObject::Create("camera");
    auto* camera = go->AddComponent<Camera>();
    go->AddComponent<LimitRenderDistance>([](LimitRenderDistance& l) {
        // Distances and names pair up by position: 120 goes to "Traffic" on layer 9, and 60 to
        // "Water" on layer 4. The 200 beside each name is not what reaches the camera.
        l.renderDist = {120, 60};
        l.RenderLimitData = {{"Traffic", 200}, {"Water", 200}};
    });
    Frame();
    EXPECT_EQ(camera->layerCullDistances[9], 120);
    EXPECT_EQ(camera->layerCullDistances[4], 60);
    EXPECT_EQ(camera->layerCullDistances[0], 0) << "other layers to the far plane";
}

TEST_F(SceneComponentTest, WithoutACameraTheLimitSaysSo) {
    std::vector<std::string> errors;
    // The listener writes to a local vector, so it has to be removed before the test ends.
    int id = Debug::AddListener([&](const LogLine& line) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    });
    GameObject::Create("nothing")->AddComponent<LimitRenderDistance>();
    Frame();
    Debug::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "LimitRenderDistance was not attached to a camera!");
}

TEST_F(SceneComponentTest, APropIsRemovedWhereItStandsOrSinksFirst) {
    GameObject* stays = GameObject::Create("stays");
    stays->AddComponent<ObjRemover>([](ObjRemover& r) {
        r.time = 1;
        r.noMove = true;
    });
    GameObject* sinks = GameObject::Create("sinks");
    sinks->transform().setPosition({0, 1, 0});
    // Waits one second, then sinks from y = 1 at 1 m/s. It is near 0 at 2.1 s, passes its limit of
    // -1 at about 3 s, and is gone by the last check at 3.6 s.
    sinks->AddComponent<ObjRemover>([](ObjRemover& r) {
        r.time = 1;
        r.pos = -1;
    });
    // These references turn false when their object is destroyed, where a plain pointer would
    // dangle.
    Ref<GameObject> a = stays, b = sinks;
    RunSeconds(1.1f);
    EXPECT_FALSE(a) << "removed after its time";
    ASSERT_TRUE(b);
    RunSeconds(1);
    ASSERT_TRUE(b) << "still sinking at 1 m/s";
    EXPECT_NEAR(b->transform().position().y, 0, 0.15f);
    RunSeconds(1.5f);
    EXPECT_FALSE(b) << "removed once below its height";
}

TEST_F(SceneComponentTest, AShotHandsOverToTheNextAndGoesBackWhenDone) {
    GameObject* next = GameObject::Create("shot2");
    // Switched off first, so that finding it active later proves the hand-over.
    next->SetActive(false);
    GameObject* shot = GameObject::Create("shot1");
    shot->transform().setPosition({1, 2, 0});
    shot->AddComponent<MoveZ>([&](MoveZ& m) {
        m.goal = 10;
        m.speed = 0.3f;
        m.changeNext = 0.5f;
        m.NextCam = next;
    });
    RunSeconds(0.2f);
    EXPECT_GT(shot->transform().position().z, 1) << "under way along z";
    EXPECT_EQ(shot->transform().position().x, 1);
    RunSeconds(3);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    // The shot goes back to where it stood as it is switched off, so it would start from the same
    // place if switched on again.
    EXPECT_LT(Distance(shot->transform().position(), {1, 2, 0}), 1e-4f) << "back at its start";
}

TEST_F(SceneComponentTest, TheChosenDriverShowsWhileTheCarIsDriven) {
    for (bool isMan : {true, false}) {
        SCOPED_TRACE(isMan ? "man" : "woman");
        Config::isMan = isMan;
        GameObject* car = GameObject::Create("car");
        auto* controller = car->AddComponent<RCC_CarControllerV3>();
        GameObject* man = GameObject::Create("man", &car->transform());
        GameObject* girl = GameObject::Create("girl", &car->transform());
        // Gives only the chosen driver a child, to show that the layer is set on the children too
        // and not just on the driver.
        GameObject::Create("body", &(isMan ? man : girl)->transform());
        // One of the two is about to be destroyed, so from here on they are reached through
        // references that can tell.
        Ref<GameObject> manRef = man, girlRef = girl;
        auto* inside = car->AddComponent<playersInside>([&](playersInside& p) {
            p.car = controller;
            p.man = man;
            p.girl = girl;
        });
        Frame();
        // The raw pointer is taken only after the frame that removes the other driver, and checked
        // before use.
        GameObject* kept = isMan ? manRef.get() : girlRef.get();
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(isMan ? girlRef : manRef) << "the other driver is removed";
        EXPECT_EQ(kept->layer(), playersInside::kDriverLayer);
        EXPECT_EQ(kept->transform().GetChild(0)->gameObject().layer(), playersInside::kDriverLayer);
        EXPECT_TRUE(kept->activeSelf());
        // The controller being enabled is what counts as the car being driven; the driver is
        // hidden with it, not removed, and comes back below.
        controller->setEnabled(false);
        Frame();
        EXPECT_FALSE(kept->activeSelf());
        controller->setEnabled(true);
        Frame();
        EXPECT_TRUE(kept->activeSelf());
        EXPECT_EQ(inside->player.get(), kept);
        // Clears this pass's car and driver away before the second pass builds its own.
        DestroyImmediate(car);
    }
}
