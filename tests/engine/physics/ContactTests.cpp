/*
 * Checks which contact calls reach a component, in what order and with what data, as bodies pass
 * through triggers or land on the ground. The tests attach a ContactLog, run frames, then compare
 * the strings it gathered. Each string names the other object, so the object names set here or by
 * the fixture's helpers ("ball", "box") are part of the expected values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace engine;

namespace {

class ContactLog : public Component {
public:
    std::vector<std::string> events;
    Vec3 lastRelativeVelocity;
    std::size_t lastContacts = 0;
    void OnTriggerEnter(Collider& o) override { events.push_back("trigger enter " + o.name()); }
    void OnTriggerExit(Collider& o) override { events.push_back("trigger exit " + o.name()); }
    // Counted, not logged: a stay entry among the events would break the exact comparisons of
    // enter and exit.
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("collision enter " + c.gameObject->name());
        // Each new collision overwrites these two, so they describe the latest enter, not the
        // first.
        lastRelativeVelocity = c.relativeVelocity;
        lastContacts = c.contacts.size();
    }
    void OnCollisionExit(const Collision& c) override {
        events.push_back("collision exit " + c.gameObject->name());
    }
    int stays = 0;
};

}  // namespace

class ContactTest : public testing_support::PhysicsTestWorld {};

// The ball touches the zone from x = -1.25 to 1.25, half a second at 5 m/s, which leaves ample
// room for more than 5 stays. After 2.5 s it is near x = 7.5, well clear, so the exit has come.
TEST_F(ContactTest, TriggerSeesEnterAndExitOnceEach) {
    GameObject* zone = StaticBox({0, 0, 0}, {2, 2, 2}, 0, true);
    zone->setName("zone");
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Physics::setGravity({0, 0, 0});
    Rigidbody* ball = BodySphere({-5, 0, 0}, 0.25f);
    auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
    ball->setVelocity({5, 0, 0});
    RunSeconds(2.5f);
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
    EXPECT_EQ(ballLog->events,
              (std::vector<std::string>{"trigger enter zone", "trigger exit zone"}));
    EXPECT_GT(zoneLog->stays, 5);
    EXPECT_NEAR(ball->velocity().x, 5.0f, 1e-4f);  // a trigger does not push back
}

// Here the box is solid and the child sensor is the trigger. The log sits on the parent, which has
// the Rigidbody but no collider of its own, so the call can only come by way of the child.
TEST_F(ContactTest, TriggerOnABodysChildCallsTheBodysObjectToo) {
    GameObject* zone = StaticBox({0, 0, 0}, {2, 2, 2});
    zone->setName("wall");
    Physics::setGravity({0, 0, 0});
    auto* car = GameObject::Create("car");
    car->transform().setPosition({-5, 0, 0});
    auto* carLog = car->AddComponent<ContactLog>();
    car->AddComponent<Rigidbody>();
    auto* sensor = GameObject::Create("sensor", &car->transform());
    sensor->AddComponent<SphereCollider>([](SphereCollider& s) {
        s.isTrigger = true;
        s.radius = 0.3f;
    });
    car->GetComponent<Rigidbody>()->setVelocity({5, 0, 0});
    // The sensor's front meets the wall's face at x = -1 when the car is at -1.3, after 0.74 s; at
    // 0.9 s it is still inside.
    RunSeconds(0.9f);
    ASSERT_FALSE(carLog->events.empty());
    EXPECT_EQ(carLog->events.front(), "trigger enter wall");
}

TEST_F(ContactTest, KinematicBodyTriggersAStaticTrigger) {
    GameObject* zone = StaticBox({0, 0, 0}, {2, 2, 2}, 0, true);
    auto* log = zone->AddComponent<ContactLog>();
    Rigidbody* mover = BodySphere({-5, 0, 0}, 0.25f);
    mover->isKinematic = true;
    for (int i = 0; i < 60; ++i) {
        // Each move starts from the body's current position. The mover must get past x = 1.25 for
        // the exit, and sixty moves of 0.2 m allow for up to 12 m from -5.
        mover->MovePosition(mover->position() + Vec3{0.2f, 0, 0});
        Frame();
    }
    EXPECT_EQ(log->events, (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
}

TEST_F(ContactTest, CollisionEnterCarriesRelativeVelocityAndContacts) {
    GameObject* ground = Ground();
    ground->setName("ground");
    Rigidbody* ball = BodySphere({0, 2, 0});
    auto* log = ball->gameObject().AddComponent<ContactLog>();
    ball->setVelocity({0, -5, 0});
    RunSeconds(0.5f);
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "collision enter ground");
    // The value is the other object's velocity as seen from the ball, hence positive y for a
    // falling ball. Gravity adds to the starting 5 m/s on the way down, so it ends above 5.
    EXPECT_GT(log->lastRelativeVelocity.y, 5.0f);  // the ground comes up at the ball
    EXPECT_GE(log->lastContacts, 1u);
    // Fast enough that the ball is still in the air half a second later; a second landing would
    // put another enter after the exit.
    ball->setVelocity({0, 10, 0});
    RunSeconds(0.5f);
    EXPECT_EQ(log->events.back(), "collision exit ground");
}

// The ball starts inside the zone and, without gravity, stays there, so the enter comes at once.
// Destroying the zone ends the overlap without an exit call: the log must hold the enter alone.
TEST_F(ContactTest, DestroyedTriggerGivesNoLateCalls) {
    GameObject* zone = StaticBox({0, 0, 0}, {2, 2, 2}, 0, true);
    Physics::setGravity({0, 0, 0});
    Rigidbody* ball = BodySphere({0, 0, 0}, 0.25f);
    auto* log = ball->gameObject().AddComponent<ContactLog>();
    RunFrames(2);
    engine::Destroy(zone);
    RunFrames(3);
    EXPECT_EQ(log->events, (std::vector<std::string>{"trigger enter box"}));
}
