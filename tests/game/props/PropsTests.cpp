// The street's small moving pieces in the real engine: a texture scroll with
// frame skipping, brake lamps, the world wrap and a door that a tap opens.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "game/props/AwakeFreeze.h"
#include "game/props/DoorTrigger.h"
#include "game/props/EndlessMap.h"
#include "game/props/MeshCombiner.h"
#include "game/props/StopLights.h"
#include "game/props/TextureAnimator.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class PropsTest : public testing_support::TestWorld {};

TEST_F(PropsTest, ATextureScrollSkippingFramesMovesOnlyEveryNthFrameByThatFramesTime) {
    auto scrolled = [&](int frameSkip) {
        // Each call makes its own quad and material, so the second scroll starts from a fresh
        // offset and does not add to the first.
        GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Quad, "River",
                                                 engine::Material::Create());
        auto* anim = go->AddComponent<TextureAnimator>([&](TextureAnimator& a) {
            a.Speed = {0.1f, 0};
            a.frameSkip = frameSkip;
        });
        RunFrames(30);
        return anim->material->mainTextureOffset.x;
    };
    float every = scrolled(0), third = scrolled(3);
    EXPECT_GT(every, 0);
    // Over 30 frames a skip of 3 moves 10 times, each time by a single frame's time, which gives a
    // third of the distance. If the skipped time were saved up, both scrolls would end at about
    // the same offset.
    EXPECT_NEAR(third, every / 3, 1e-4f);
}

TEST_F(PropsTest, BrakeLampsLightOnlyForAFullBrake) {
    struct Case {
        float brake;
        bool rises;
    };
    // 0.99 sits just under the threshold: only a brake of 1 may raise the intensity.
    for (Case c : {Case{1, true}, Case{0.99f, false}, Case{0, false}}) {
        SCOPED_TRACE(c.brake);
        GameObject* go = GameObject::Create("Lamps");
        auto* left = GameObject::Create("L")->AddComponent<engine::Light>();
        auto* right = GameObject::Create("R")->AddComponent<engine::Light>();
        auto* lamps = go->AddComponent<StopLights>([&](StopLights& s) {
            s.lightLeft = left;
            s.lightRigt = right;
            s.intensity = 1;
        });
        // Step is given the brake and the time directly, so no frame has to run; five steps make
        // 0.1 seconds.
        for (int i = 0; i < 5; ++i) lamps->Step(c.brake, 0.02f);
        EXPECT_EQ(lamps->intensity > 1, c.rises);
        // Checked in the unlit cases too: both lamps follow the component's intensity whether it
        // rises or not.
        EXPECT_EQ(left->intensity, lamps->intensity);
        EXPECT_EQ(right->intensity, lamps->intensity);
    }
}

TEST_F(PropsTest, TheWorldWrapsOncePerExcursion) {
    GameObject* vehicle = GameObject::Create("Vehicle");
    GameObject* cam = GameObject::Create("Cam");
    auto* wrap = GameObject::Create("Wrap")->AddComponent<EndlessMap>([&](EndlessMap& m) {
        m.vehicle = vehicle;
        m.cam = cam;
        m.MaxRange = 100;
    });
    vehicle->transform().setPosition({150, 2, 10});
    cam->transform().setPosition({145, 5, 10});
    Frame();
    // Both x and z change sign and the height stays. The camera was at (-5, 3, 0) from the vehicle
    // and still is: -150 - 5 = -155 and 2 + 3 = 5.
    EXPECT_EQ(vehicle->transform().position(), (Vec3{-150, 2, -10})) << "mirrored";
    EXPECT_EQ(cam->transform().position(), (Vec3{-155, 5, -10})) << "the camera kept its place";
    // Still outside the range after the jump: no second wrap.
    Frame();
    // At x = -150 the vehicle is still beyond 100, so without the "already" flag it would be
    // thrown back to 150 on this frame, and to and fro from then on.
    EXPECT_EQ(vehicle->transform().position(), (Vec3{-150, 2, -10}));
    // Back inside, then out again: the next excursion wraps.
    vehicle->transform().setPosition({0, 2, 0});
    Frame();
    // Coming back within the range is what clears the flag and allows another wrap.
    EXPECT_FALSE(wrap->already);
    // This time it is z that leaves the range while x stays at 0, so the limit is tested on the
    // other axis.
    vehicle->transform().setPosition({0, 2, 120});
    Frame();
    EXPECT_EQ(vehicle->transform().position(), (Vec3{0, 2, -120}));
}

TEST_F(PropsTest, ADoorOpensOnlyWhenTheTapHitsItFirst) {
    world().AddSystem<engine::PhysicsWorld>();
    GameObject* camera = GameObject::Create("Camera");
    // DoorTrigger is handed no camera in this test; the tag marks this one as the main camera.
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 1, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    auto box = [&](const char* name, Vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        go->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
            b.size = {1, 2, 0.1f};
        });
        return go;
    };
    auto* door = box("Door", {0, 1, 0})->AddComponent<DoorTrigger>();
    GameObject* crate = box("Crate", {3, 1, -5});
    Frame();
    // The screen point is worked out from a world point with the same camera, so the test does not
    // depend on the screen's size.
    auto tapAt = [&](Vec3 world) {
        Vec3 p = cam->WorldToScreenPoint(world);
        door->Tap({p.x, p.y});
    };
    tapAt({0, 1, 0});
    EXPECT_TRUE(door->isOpened);
    EXPECT_EQ(door->angle, DoorTrigger::kOpenAngle);
    // The crate stands between the camera and the door's right edge.
    crate->transform().setPosition({0, 1, -5});
    // A frame after each move lets the physics world take up the crate's new place before the next
    // tap looks for a hit.
    Frame();
    // The ray runs from (0, 1, -10) straight to the door at z = 0 and meets the crate at z = -5
    // first, so the door must stay as it was.
    tapAt({0, 1, 0});
    EXPECT_TRUE(door->isOpened) << "the crate took the tap";
    crate->transform().setPosition({30, 1, -5});
    Frame();
    tapAt({0, 1, 0});
    // With the way clear, a tap on an open door closes it, so Tap is a toggle.
    EXPECT_FALSE(door->isOpened);
    EXPECT_EQ(door->angle, 0);
}

}  // namespace

namespace {

TEST_F(PropsTest, ACombinedClusterIsOneMeshAndOneColliderInItsOldPlace) {
    world().AddSystem<engine::PhysicsWorld>();
    GameObject* holder = GameObject::Create("Holder");
    // Holder and cluster are both off the origin, so a mesh combined in the wrong space would end
    // up displaced and the ray below would miss it.
    holder->transform().setPosition({10, 0, 0});
    GameObject* cluster;
    {
        engine::BuildScope scope;
        cluster = GameObject::Create("Crates", &holder->transform());
        cluster->transform().setLocalPosition({0, 0, 5});
        for (float x : {-2.0f, 2.0f}) {
            GameObject* crate =
                engine::CreatePrimitive(engine::PrimitiveType::Cube, "Crate",
                                        engine::Material::Create(), &cluster->transform());
            crate->transform().setLocalPosition({x, 0.5f, 0});
        }
        cluster->AddComponent<engine::MeshCollider>();
        // The combiner is added last, when its crates and the collider it has to serve are already
        // in place.
        cluster->AddComponent<MeshCombiner>();
    }
    Frame();
    EXPECT_EQ(cluster->transform().parent(), &holder->transform());
    // The holder's (10, 0, 0) plus the local (0, 0, 5): combining must leave both the parent and
    // the place unchanged.
    EXPECT_EQ(cluster->transform().position(), (Vec3{10, 0, 5}));
    EXPECT_EQ(cluster->transform().childCount(), 0) << "the parts are gone";
    auto* mesh = cluster->GetComponent<engine::MeshFilter>()->mesh.get();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->triangleCount(), 2 * engine::primitives::Cube()->triangleCount());
    // The collider stands where the right-hand crate stood.
    engine::RaycastHit hit;
    // The right-hand crate was at local x = 2, which is 10 + 2 = 12 in the world, with z = 5. Its
    // centre is at height 0.5 and the cube is one unit high, so a ray from height 5 meets its top
    // at 1, well within the 10 allowed.
    ASSERT_TRUE(engine::Physics::Raycast({12, 5, 5}, Vec3::down(), hit, 10));
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

}  // namespace

namespace {

TEST_F(PropsTest, AKnockedLoosePropComesBackToItsPlaceAndRestsAgain) {
    world().AddSystem<engine::PhysicsWorld>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().setPosition({3, 1, 0});
    auto* box = crate->AddComponent<engine::BoxCollider>();
    // DestorWait is the time left and maxWait the value it is refilled from, so the prop should go
    // back after one second.
    auto* freeze =
        crate->AddComponent<AwakeFreeze>([](AwakeFreeze& f) { f.DestorWait = f.maxWait = 1; });
    // At rest the prop is only a trigger and the component is switched off, so nothing counts down
    // until it is knocked loose.
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FALSE(freeze->enabled());
    // Knocked loose: a body of its own, solid, falling.
    box->isTrigger = false;
    crate->AddComponent<engine::Rigidbody>();
    freeze->goingToDestroy = true;
    freeze->setEnabled(true);
    RunSeconds(0.5f);
    EXPECT_LT(crate->transform().position().y, 1) << "it fell";
    // 0.5 + 0.6 = 1.1 seconds, just past the one-second wait.
    RunSeconds(0.6f);
    EXPECT_EQ(crate->transform().position(), (Vec3{3, 1, 0}));
    // The whole resting state must return, not only the place: no body, a trigger again, the flag
    // cleared and the wait refilled, or a second knock would not behave like the first.
    EXPECT_EQ(crate->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FALSE(freeze->goingToDestroy);
    EXPECT_FLOAT_EQ(freeze->DestorWait, 1);
    EXPECT_FALSE(freeze->enabled());
}

}  // namespace
