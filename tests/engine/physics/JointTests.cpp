// Ball joints between bodies of very different mass and size (a rider's arm on
// his chest), thrown onto the ground; and joints whose bodies are switched off,
// back on or destroyed.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PointJoint.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace engine;

class JointTest : public testing_support::PhysicsTestWorld {
protected:
    // The collider is added before the body, and Join relies on it being there. Height is the full
    // length, caps included.
    Rigidbody* Capsule(const char* name, Vec3 at, float radius, float height, float mass) {
        auto* go = GameObject::Create(name);
        go->transform().setPosition(at);
        go->AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
            c.radius = radius;
            c.height = height;
        });
        return go->AddComponent<Rigidbody>([&](Rigidbody& r) {
            r.mass = mass;
            r.angularDrag = 0.8f;
        });
    }
    // `limb` hangs from the top of `trunk` by its own top end.
    PointJoint* Join(Rigidbody& limb, float limbHeight, Rigidbody& trunk) {
        // Half the height straight up in world space, so the limb must still stand upright when
        // this is called: a 0.55 m limb at y = 1.2 gives a point at y = 1.475.
        Vec3 at = limb.transform().position() + Vec3{0, limbHeight / 2, 0};
        // The limb swings against the trunk as they tumble; contacts between the two would push
        // against the joint that holds them together.
        Physics::IgnoreCollision(*limb.GetComponent<Collider>(), *trunk.GetComponent<Collider>());
        return limb.gameObject().AddComponent<PointJoint>([&](PointJoint& j) {
            j.connectedBody = &trunk;
            // One world point is written in each body's own space, so the joint starts with no
            // gap. For a limb at x = 0.25 beside a 0.5 m trunk at x = 0, both at the same height,
            // that is (0, 0.275, 0) on the limb and (0.25, 0.275, 0) on the trunk.
            j.anchor = limb.transform().InverseTransformPoint(at);
            j.connectedAnchor = trunk.transform().InverseTransformPoint(at);
        });
    }
    // Height of the capsule's lowest point, whichever end is down. The cap centres lie height / 2
    // - radius from the middle along the local y axis: for the trunk 0.25 - 0.16 = 0.09, so
    // upright at y = 1.2 it gives 1.11 - 0.16 = 0.95. The ground's top is y = 0, so a negative
    // result is depth below it.
    static float Lowest(const Rigidbody& capsule, float radius, float height) {
        Vec3 axis = capsule.transform().up() * (height / 2 - radius);
        Vec3 a = capsule.transform().position() + axis, b = capsule.transform().position() - axis;
        return std::min(a.y, b.y) - radius;
    }
};

TEST_F(JointTest, ALightThinLimbOnAHeavyTrunkThrownOntoTheGroundStaysOnItAndJoined) {
    struct Case {
        const char* what;
        float limbMass, limbRadius, trunkMass;
        Vec3 velocity, spin;
    };
    const Case cases[] = {
        {"an arm on a chest, thrown forward", 4, 0.06f, 22, {14, -2, 0}, {0, 0, -6}},
        {"an arm on a chest, thrown down and sideways", 4, 0.06f, 22, {3, -9, 8}, {5, 2, 0}},
        {"a leg on a pelvis, tumbling", 9, 0.08f, 14, {10, 3, -4}, {-7, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ground = Ground();
        Rigidbody* trunk = Capsule("trunk", {0, 1.2f, 0}, 0.16f, 0.5f, c.trunkMass);
        Rigidbody* limb = Capsule("limb", {0.25f, 1.2f, 0}, c.limbRadius, 0.55f, c.limbMass);
        PointJoint* joint = Join(*limb, 0.55f, *trunk);
        // Both get the same velocity although they spin about their own centres, so the joint is
        // strained from the start: in the first case its two points part at 6 * 0.25 = 1.5 m/s.
        for (Rigidbody* rb : {trunk, limb}) {
            rb->setVelocity(c.velocity);
            rb->setAngularVelocity(c.spin);
        }
        RunSeconds(6);
        EXPECT_GT(Lowest(*limb, c.limbRadius, 0.55f), -0.03f) << "the limb went into the ground";
        EXPECT_GT(Lowest(*trunk, 0.16f, 0.5f), -0.03f) << "the trunk went into the ground";
        EXPECT_LT(joint->separation(), 0.02f) << "the joint came apart";
        // Capsules may still roll a little, but the throw's energy is gone.
        EXPECT_LT(limb->velocity().length(), 0.5f) << "the limb is still flung about";
        EXPECT_LT(trunk->velocity().length(), 0.5f) << "the trunk is still flung about";
        // The next case builds its own ground and bodies in the same world, so these must be gone
        // first. The joint goes with the limb that carries it.
        for (GameObject* go : {ground, &trunk->gameObject(), &limb->gameObject()}) Destroy(go);
        Frame();
    }
}

TEST_F(JointTest, AJointLetsGoOfABodySwitchedOffOrDestroyedAndHoldsAgainWhenItIsBack) {
    Rigidbody* anchor = BodySphere({0, 5, 0}, 0.2f, 5);
    // Kinematic, so neither gravity nor the bob's weight moves it.
    anchor->isKinematic = true;
    Rigidbody* bob = BodySphere({0, 4, 0}, 0.2f, 1);
    PointJoint* joint = bob->gameObject().AddComponent<PointJoint>([&](PointJoint& j) {
        j.connectedBody = anchor;
        // One metre above the bob's centre: 4 + 1 = 5, the centre of the anchor body. The bob
        // therefore starts at rest in its hanging place.
        j.anchor = {0, 1, 0};
    });
    RunSeconds(1);
    EXPECT_NEAR(bob->position().y, 4, 0.02f) << "the bob hangs 1 m under the anchor";

    anchor->gameObject().SetActive(false);
    RunSeconds(0.5f);
    EXPECT_LT(bob->position().y, 3.5f) << "with the anchor off, the bob falls";

    // Back on, the joint pulls the anchor's point and the bob's together again.
    bob->setPosition({0, 4, 0});
    // The bob has picked up speed in its fall. Clearing it, and putting the bob back before the
    // anchor is switched on, lets the joint take hold with its points together.
    bob->setVelocity({});
    anchor->gameObject().SetActive(true);
    RunSeconds(1);
    EXPECT_LT(joint->separation(), 0.02f);

    // Now the side that carries the joint goes off, not the connected body as before.
    bob->gameObject().SetActive(false);
    RunFrames(3);
    bob->gameObject().SetActive(true);
    RunFrames(3);
    EXPECT_LT(joint->separation(), 0.02f) << "the bob switched off and on is held again";

    // The joint's own object lives on while the body it points to is destroyed; the joint must
    // stop holding the bob.
    Destroy(&anchor->gameObject());
    RunSeconds(0.5f);
    EXPECT_LT(bob->position().y, 3.5f) << "with the anchor gone, the bob falls";
}
