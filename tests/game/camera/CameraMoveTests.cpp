// The driving camera's views: the pull-in in front of a wall and the slow
// back-out, the look offset, the interior and free views.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/camera/CameraMove.h"
#include "tests/support/TestWorld.h"

using namespace engine;

// Each test starts with the camera settled in the chase view with no look offset, so Reach at the
// top of a test is the undisturbed distance.
class CameraMoveTest : public testing_support::TestWorld {
protected:
    // A car without a body facing +z at the origin, the rig and its views behind it.
    void SetUp() override {
        TestWorld::SetUp();
        world().AddSystem<PhysicsWorld>();
        car_ = GameObject::Create("car")->AddComponent<RCC_CarControllerV3>();
        // Set by hand, because this car has no body that could touch the ground.
        car_->isGrounded = true;
        GameObject* rig = GameObject::Create("rig");
        view_ = rig->AddComponent<Camera>();
        rig_ = rig->AddComponent<RCC_Camera>();
        views_ = rig->AddComponent<CameraMove>();
        rig_->SetPlayerCar(&car_->gameObject());
        // The offset is cleared after a first frame, once the components have started, and a
        // second frame then places the camera without it.
        Frame();
        views_->rotateView = {};  // no swing-in from the side
        views_->isRotation = false;
        Frame();
    }
    // How far the camera stands from the point it aims at.
    float Reach() const { return Distance(views_->transform().position(), rig_->lookPoint()); }
    // A slab 20 wide, 10 high and 0.4 deep set across the z axis, wide enough that the camera
    // can't see round it. Only the layer decides whether it blocks.
    GameObject* Wall(float z, int layer) {
        GameObject* wall = GameObject::Create("wall");
        wall->setLayer(layer);
        wall->transform().setPosition({0, 1, z});
        wall->AddComponent<BoxCollider>()->size = {20, 10, 0.4f};
        return wall;
    }

    RCC_CarControllerV3* car_ = nullptr;
    Camera* view_ = nullptr;
    RCC_Camera* rig_ = nullptr;
    CameraMove* views_ = nullptr;
};

TEST_F(CameraMoveTest, AWallPullsTheCameraInAtOnceAndItBacksOutSlowly) {
    const float open = Reach();
    // The wall goes 3.5 m behind the car, so the open distance must be well beyond that or nothing
    // would be pulled in.
    ASSERT_GT(open, 5.0f);
    GameObject* wall = Wall(-3.5f, 9);  // between the car and the camera, on a blocking layer
    Frame();
    EXPECT_LT(Reach(), 3.5f) << "the camera stays behind the wall";
    const float close = Reach();
    DestroyImmediate(wall);
    RunSeconds(1);
    // The way out is limited by dezoom: a camera held at 3 m stands near 5.5 m after one second.
    // Three more seconds allow another 7.5 m, enough to reach the open distance.
    EXPECT_NEAR(Reach(), close + views_->dezoom * 1.0f, 0.15f) << "out at 2.5 m/s";
    RunSeconds(3);
    EXPECT_NEAR(Reach(), open, 0.05f);
}

TEST_F(CameraMoveTest, OnlyTheBlockingLayersPullTheCameraIn) {
    const float open = Reach();
    // The same wall in the same place as in the test above, on layer 3 where that one used 9.
    Wall(-3.5f, 3);
    RunFrames(3);
    EXPECT_NEAR(Reach(), open, 0.05f);
}

TEST_F(CameraMoveTest, TheLookOffsetReturnsToZeroNoFasterThanItsTopSpeed) {
    views_->setRotate({0, 80, 0});
    RunSeconds(0.5f);
    // Half a second at 80 degrees a second takes off 40, so at least 39.5 must remain with the
    // tolerance. A slower return also passes.
    EXPECT_GT(views_->rotateView.y, 80 - 0.5f * 80 - 0.5f) << "80 degrees a second at most";
    RunSeconds(4);
    // An exact zero is asked for: the return has to land on it and end the rotation, not just
    // creep closer.
    EXPECT_EQ(views_->rotateView.y, 0);
    EXPECT_FALSE(views_->isRotation);
}

TEST_F(CameraMoveTest, TheLookOffsetKeepsToItsLowestPitchInTheChaseView) {
    // With the return switched off, nothing but the limit can change the pitch. It already holds
    // right after setRotate, before a frame has run.
    views_->setResetView(false);
    views_->setRotate({-40, 0, 0});
    EXPECT_EQ(views_->rotateView.x, views_->minAngle);
    RunSeconds(1);
    EXPECT_EQ(views_->rotateView.x, views_->minAngle) << "held while the return is off";
}

TEST_F(CameraMoveTest, EachViewSetsItsClipPlaneAndFieldOfView) {
    struct Case {
        int mode;
        float nearClip;
    };
    // The interior view comes first so that the next one has to put the near plane back from 0.1
    // to 0.65.
    for (const Case& c : {Case{1, 0.1f}, Case{2, 0.65f}, Case{0, 0.65f}}) {
        SCOPED_TRACE(c.mode);
        // Starts from a wrong angle so that a view which leaves the field of view alone is caught.
        view_->fieldOfView = 40;
        views_->ChangeAngleCam(c.mode);
        EXPECT_EQ(views_->ModeAngle, c.mode);
        EXPECT_FLOAT_EQ(view_->nearClipPlane, c.nearClip);
        EXPECT_FLOAT_EQ(view_->fieldOfView, 60);
    }
}

TEST_F(CameraMoveTest, TheFreeViewZoomsInAsTheCarGetsFarther) {
    views_->ChangeAngleCam(2);
    Frame();
    Vec3 spot = views_->transform().position();
    Vec3 off = spot - car_->transform().position();
    // The spot is picked on either side of the car, 5 to 14 m out and 5 to 9 m up, so only the
    // ranges can be checked.
    EXPECT_GE(std::fabs(off.x), 5);
    EXPECT_LE(std::fabs(off.x), 14);
    EXPECT_GE(off.y, 5);
    EXPECT_LE(off.y, 9);
    struct Case {
        float away, fieldOfView;
    };
    // The angle falls in a straight line from 60 degrees at the car to 8 at 180 m: 90 m gives 60 -
    // 26 = 34, and 18 m gives 60 - 5.2 = 54.8.
    for (const Case& c : {Case{90, 34}, Case{180, 8}, Case{18, 54.8f}}) {
        SCOPED_TRACE(c.away);
        views_->cameraFreePos = car_->transform().position() + Vec3{c.away, 0, 0};
        Frame();
        EXPECT_NEAR(view_->fieldOfView, c.fieldOfView, 0.01f);
        EXPECT_LT(Distance(views_->transform().position(), views_->cameraFreePos), 1e-4f);
    }
    // Far off, a new spot near the car.
    car_->transform().setPosition({300, 0, 0});
    // The last case left the spot at x = 18, so the car is now 282 m from it and the view has to
    // choose again.
    Frame();
    EXPECT_LT(Distance(views_->transform().position(), car_->transform().position()), 20);
}

TEST_F(CameraMoveTest, TheInteriorViewTurnsWithTheLookOffset) {
    GameObject* seat = GameObject::Create("seat", &car_->transform());
    seat->transform().setLocalPosition({-0.4f, 1.1f, 0.1f});
    views_->InterieurCam = seat;
    views_->ChangeAngleCam(1);
    // Keeps the 30 degrees from running back to zero before the heading is measured.
    views_->setResetView(false);
    views_->setRotate({0, 30, 0});
    Frame();
    EXPECT_LT(Distance(views_->transform().position(), seat->transform().position()), 1e-4f);
    Vec3 f = views_->transform().forward();
    // The car faces +z, so the angle of the forward vector from that axis is the look offset
    // itself.
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, 30, 0.1f);
}

TEST_F(CameraMoveTest, AStoppedCameraStaysPut) {
    views_->isWork = false;
    Vec3 before = views_->transform().position();
    // A working chase camera would follow this 30 m jump.
    car_->transform().setPosition({0, 0, 30});
    RunFrames(3);
    EXPECT_LT(Distance(views_->transform().position(), before), 1e-4f);
}
