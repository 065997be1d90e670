/*
 * Exercises game objects and their components inside a test world: lifetime, lookup, transforms,
 * building from resources and the shutdown of systems. Time moves only when a test runs frames, so
 * what a destroy has done can be checked before and after a given frame. Ref handles outlive the
 * objects they point to and turn false once these are gone, which is how the tests observe
 * destruction. The last test makes a world of its own, because it has to see that world end.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Marker : public Component {
public:
    int value = 0;
};
class TestObjects : public testing_support::TestWorld {};
}  // namespace

TEST_F(TestObjects, RefsEmptyOnlyOnceTheObjectIsDestroyedAtEndOfFrame) {
    GameObject* go = GameObject::Create("car");
    Ref<GameObject> ref = go;
    Ref<Marker> comp = go->AddComponent<Marker>();
    Destroy(go);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    Frame();
    EXPECT_FALSE(ref);
    // The component goes with its object, although only the object was passed to Destroy.
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.get(), nullptr);
    // Going through an empty Ref throws instead of reaching freed memory, while get() just returns
    // null.
    EXPECT_THROW(comp->value = 1, std::logic_error);
}

TEST_F(TestObjects, DelayedDestroyCountsScaledTime) {
    Ref<GameObject> ref = GameObject::Create("puff");
    Destroy(ref.get(), 0.5f);
    RunFrames(20);  // 0.4 s
    EXPECT_TRUE(ref);
    // At 0.02 s a frame, 0.4 s of the 0.5 s have passed here. The next 100 frames add nothing at
    // scale 0, and the 6 after them bring the total to 0.52 s.
    Time::setTimeScale(0);
    RunFrames(100);
    EXPECT_TRUE(ref) << "time scale 0 holds a timed destroy";
    Time::setTimeScale(1);
    RunFrames(6);
    EXPECT_FALSE(ref);
}

TEST_F(TestObjects, FindByNameAndTagSeeActiveObjectsOnly) {
    GameObject* a = GameObject::Create("Drifting");
    a->setTag("Player");
    GameObject* child = GameObject::Create("Chassis", &a->transform());
    GameObject::Create("body", &child->transform());
    EXPECT_EQ(GameObject::Find("Drifting"), a);
    // A path with slashes walks down from parent to child, while a bare name, as below, can also
    // match a child.
    EXPECT_EQ(GameObject::Find("Drifting/Chassis/body")->name(), "body");
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Drifting"), nullptr);
    EXPECT_EQ(GameObject::Find("body"), nullptr) << "a child of an inactive parent is inactive";
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_NE(a->transform().Find("Chassis/body"), nullptr) << "transform search sees inactive";
}

TEST_F(TestObjects, TransformsComposeThroughParents) {
    GameObject* parent = GameObject::Create("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(Quat::Euler(0, 90, 0));
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->transform().setLocalPosition({0, 0, 1});
    Vec3 p = child->transform().position();
    // The parent's quarter turn sends the local offset (0, 0, 1) to (1, 0, 0), and adding its
    // position (10, 0, 0) gives 11.
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // The second argument keeps the world pose: the child takes over the parent's 90 degree turn
    // as its own.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 11, 1e-4) << "world position stays";
    EXPECT_NEAR(child->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(TestObjects, ChildrenKeepTheirOrder) {
    GameObject* p = GameObject::Create("p");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, &p->transform());
    // Moving "c" from index 2 to 0 shifts the others up by one, giving c, a, b.
    p->transform().GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0)->gameObject().name(), "c");
    EXPECT_EQ(p->transform().GetChild(1)->gameObject().name(), "a");
}

TEST_F(TestObjects, ResourcesBuildObjectsAndUnknownNamesLogAnError) {
    world().RegisterResource("car3", [] {
        GameObject* root = GameObject::Create("car3");
        root->AddComponent<Marker>()->value = 3;
        return root;
    });
    GameObject* car = Resources::Instantiate("car3", {1, 2, 3}, Quat::identity());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetComponent<Marker>()->value, 3);
    EXPECT_EQ(car->transform().position(), Vec3(1, 2, 3));
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("car99"), nullptr);
    EXPECT_TRUE(log.contains("Resources: no resource named \"car99\""));
}

namespace {
struct EarlierSystem : engine::WorldSystem {
    bool alive = true;
    ~EarlierSystem() override { alive = false; }
};
// Like the UI letting go of the renderer's overlay as the world shuts down.
struct LaterSystem : engine::WorldSystem {
    // Points to a flag owned by the test, since the system itself is gone by the time the result
    // is read.
    bool* sawEarlierAlive;
    explicit LaterSystem(bool* seen) : sawEarlierAlive(seen) {}
    ~LaterSystem() override {
        // Relies on the world still being current, and still listing its earlier systems, while
        // this destructor runs.
        auto* earlier = engine::World::current().GetSystem<EarlierSystem>();
        *sawEarlierAlive = earlier && earlier->alive;
    }
};
}  // namespace

TEST(WorldShutdown, SystemsGoLastAddedFirstAndCanStillFindTheEarlierOnes) {
    // Declared outside the inner block so that it outlives the world, whose destructor writes to
    // it through LaterSystem.
    bool sawEarlierAlive = false;
    {
        engine::World world;
        world.AddSystem<EarlierSystem>();
        world.AddSystem<LaterSystem>(&sawEarlierAlive);
    }
    EXPECT_TRUE(sawEarlierAlive);
}
