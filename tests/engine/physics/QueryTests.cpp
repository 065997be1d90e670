/*
 * Checks rays, sphere casts and overlaps against a fixed row of boxes along +z. SetUp places a
 * trigger, a near box and a far box in front of the origin, and the tests vary the mask, the
 * length and the trigger setting to choose among them. Most queries run without stepping a frame,
 * straight on the objects as placed.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace engine;

class QueryTest : public testing_support::PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        near_ = StaticBox({0, 0, 5}, {2, 2, 1}, 3);
        far_ = StaticBox({0, 0, 10}, {2, 2, 1}, 5);
        // The faces towards the origin are at z = 1.5 for the trigger, 4.5 for the near box and
        // 9.5 for the far one. The trigger comes first and shares layer 5 with the far box, so a
        // query that wrongly counted triggers would show up with either mask.
        trigger_ = StaticBox({0, 0, 2}, {2, 2, 1}, 5, true);
    }
    GameObject *near_, *far_, *trigger_;
};

TEST_F(QueryTest, RaycastMasksChooseWhatIsHit) {
    struct Case {
        int mask;
        GameObject* expected;
        float distance;
    };
    const Case cases[] = {
        {Layers::kAll, near_, 4.5f},
        {1 << 5, far_, 9.5f},
        {1 << 3, near_, 4.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 100, c.mask));
        EXPECT_EQ(&hit.collider->gameObject(), c.expected) << c.mask;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    }
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward(), 100, 1 << 7));
    // Stops half a metre short of the near box; the trigger at 1.5 is within reach but does not
    // count by default.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward(), 4.0f));
}

TEST_F(QueryTest, TriggersAreHitOnlyWhenAsked) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 100, Layers::kAll,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(&hit.collider->gameObject(), trigger_);
}

TEST_F(QueryTest, RaycastAllListsHitsNearestFirstWithinTheMask) {
    auto hits = Physics::RaycastAll({0, 0, 0}, Vec3::forward(), 100);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0].collider->gameObject(), near_);
    EXPECT_EQ(&hits[1].collider->gameObject(), far_);
    // Layer 5 holds two colliders, but one is the trigger, which leaves the far box.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vec3::forward(), 100, 1 << 5).size(), 1u);
}

TEST_F(QueryTest, SphereCastReportsTravelAndBody) {
    Physics::setGravity({0, 0, 0});
    Rigidbody* ball = BodySphere({0, 0, -10}, 0.5f, 1.0f, 6);
    RaycastHit hit;
    // The path passes 1.2 m beside the ball's centre, and the radii add up to 1.3. They touch
    // sqrt(1.3² - 1.2²) = 0.5 m before the centres are level, so the sphere travels 10 - 0.5 = 9.5
    // m.
    ASSERT_TRUE(Physics::SphereCast({1.2f, 0, -20}, 0.8f, Vec3::forward(), hit, 100, 1 << 6));
    EXPECT_EQ(hit.rigidbody.get(), ball);
    EXPECT_GT(hit.distance, 8.5f);
    EXPECT_LT(hit.distance, 10.0f);
    // With radius 0.1 the radii add up to 0.6, less than the 1.2 m offset, so it misses.
    EXPECT_FALSE(Physics::SphereCast({1.2f, 0, -20}, 0.1f, Vec3::forward(), hit, 100, 1 << 6));
}

TEST_F(QueryTest, OverlapSphereFindsCollidersInTheMask) {
    // The sphere covers z = 4 to 6, clear of the trigger, which ends at 2.5, and of the far box,
    // which starts at 9.5.
    auto found = Physics::OverlapSphere({0, 0, 5}, 1.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), near_);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.0f, 1 << 5).empty());
}

TEST_F(QueryTest, MovedStaticColliderIsFoundWhereItIsNow) {
    // No frame runs between the move and the ray, so the query itself must see the new pose. The
    // front face is now at 3 - 0.5 = 2.5; a stale one would answer 4.5.
    near_->transform().setPosition({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 100));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}
