/*
 * Checks what a traffic vehicle does when it is hit, damaged, blocked or left far behind. Each
 * test puts one vehicle on one lane under a chosen hit action, then hands the handler a made-up
 * collision, sets its health or ray distances directly, or lets time run. Results are read from
 * three places: the handler, the manager's car record and the lane's own entry for the vehicle. A
 * hit can take the car off its lane, and a finished rejoin or a recycling puts it back. The impact
 * timer has to be raised before a test's first hit, because hits that follow too closely are
 * ignored.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/traffic/TrafficLayers.h"
#include "tests/game/traffic/TrafficFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class AICarHandlerTest : public TrafficFixture {
protected:
    // One vehicle in the middle of a long lane, near the player.
    AICarHandler& OneVehicle(ActionWhenHit action) {
        Build({Road({Lane({0, 0, 0}, {0, 0, 300})})});
        manager->TrafficActionWhenHit = action;
        entry = &Spawn(0, 0, 0.5f);
        // Progress 0.5 on a 300 m lane is z = 150, so the player stands level with the vehicle, 8
        // m to its side.
        Player({8, 0, 150});
        Frame();
        return Handler(entry->VehicleID);
    }

    // A hit from `other` at relative speed v.
    void Hit(AICarHandler& h, GameObject* other, float v) {
        engine::Collision c;
        c.gameObject = other;
        c.relativeVelocity = {0, 0, -v};
        // One contact, 2 m ahead of the handler's origin and facing back at it. The callback is
        // then called directly, so the hit does not depend on the physics step and has exactly the
        // speed asked for.
        c.contacts.push_back({h.transform().position() + Vec3{0, 0.5f, 2}, {0, 0, -1}, 0});
        h.OnCollisionEnter(c);
    }

    // The layer is what makes this a player hit: an object created without it costs the vehicle no
    // health.
    GameObject* PlayerCar() {
        GameObject* go = GameObject::Create("PlayerCar");
        go->setLayer(kPlayerCarLayer);
        return go;
    }

    // The vehicle's slot in its lane, null until OneVehicle has run.
    AIVehicleLaneData* entry = nullptr;
};

}  // namespace

struct HitCase {
    const char* name;
    float speed;
    bool big;
    // Small hits fit speed / 15 with a floor of 0.3: 9.9 gives 0.66, while 2 would give only 0.13.
    // Big hits fit speed / 40 with a ceiling of 2: 30 gives 0.75, while 100 would give 2.5.
    float volume;
    bool spark;
};

class HitSoundTest : public AICarHandlerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitSoundTest, TheSpeedOfAHitPicksItsSoundVolumeAndSpark) {
    const HitCase& c = GetParam();
    AICarHandler& h = OneVehicle(ActionWhenHit::NothingIgnoreCollisions);
    const Vec3 sparkBefore = manager->SparkPool[0].Obj->transform().position();
    // Counts as a second since the last impact, well over the tenth of a second within which a hit
    // is ignored.
    h.TimeSinceLastImpact = 1;
    Hit(h, PlayerCar(), c.speed);
    EXPECT_EQ(manager->stats.lastHitClip, c.big ? manager->BigHitSound : manager->SmallHitSound);
    EXPECT_NEAR(manager->stats.lastHitVolume, c.volume, 1e-3f);
    // The pool's first spark is the next one to be used, so whether it has moved tells whether
    // this hit set one off.
    const bool sparkMoved = manager->SparkPool[0].Obj->transform().position() != sparkBefore;
    EXPECT_EQ(sparkMoved, c.spark);
    EXPECT_NEAR(h.VehicleHealth, 1 - c.speed / 100, 1e-4f) << "a player hit takes v / 100";
    EXPECT_TRUE(Car(entry->VehicleID).IsOnRoad) << "ignoring hits: it stays on its lane";
}

// 9.9 and 10 stand on either side of the spark limit, which includes 10 itself. The change to the
// big sound lies somewhere between 10 and 30.
INSTANTIATE_TEST_SUITE_P(Hits, HitSoundTest,
                         ::testing::Values(HitCase{"Gentle", 2, false, 0.3f, false},
                                           HitCase{"JustBelowASpark", 9.9f, false, 0.66f, false},
                                           HitCase{"Spark", 10, false, 0.6667f, true},
                                           HitCase{"Big", 30, true, 0.75f, true},
                                           HitCase{"Huge", 100, true, 2.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AICarHandlerTest, ASecondHitWithinATenthOfASecondIsIgnored) {
    AICarHandler& h = OneVehicle(ActionWhenHit::NothingIgnoreCollisions);
    h.TimeSinceLastImpact = 1;
    GameObject* car = PlayerCar();
    Hit(h, car, 20);
    // Cleared so that a clip found here later can only have come from the second hit.
    manager->stats.lastHitClip = nullptr;
    RunFrames(4);  // 0.08 s
    Hit(h, car, 40);
    EXPECT_EQ(manager->stats.lastHitClip, nullptr) << "no sound";
    EXPECT_NEAR(h.VehicleHealth, 0.8f, 1e-4f) << "no damage";
    // Makes 0.12 s since the first hit. The third one counts, which also shows that the ignored
    // hit did not restart the timer: measured from that one, only 0.04 s have passed.
    RunFrames(2);
    Hit(h, car, 40);
    // 1 - 0.2 - 0.4: the first and third hits count, the middle one does not.
    EXPECT_NEAR(h.VehicleHealth, 0.4f, 1e-4f);
}

TEST_F(AICarHandlerTest, AHitFromSomethingElseDetachesTheCarWithoutDamage) {
    AICarHandler& h = OneVehicle(ActionWhenHit::SmartAIDynamicallyRejoin);
    h.TimeSinceLastImpact = 1;
    GameObject* wall = GameObject::Create("Wall");
    Hit(h, wall, 20);
    VehicleTrafficData& car = Car(entry->VehicleID);
    // The same speed from a player's car would have cost 0.2.
    EXPECT_FLOAT_EQ(h.VehicleHealth, 1.0f);
    EXPECT_FALSE(car.IsOnRoad);
    // Off the lane, physics has to carry the car, so three things change together: the body stops
    // being kinematic, gravity acts on it and the wheel colliders hold it up.
    EXPECT_FALSE(car.VehicleRigidbody->isKinematic);
    EXPECT_TRUE(car.VehicleRigidbody->useGravity);
    EXPECT_TRUE(h.CacheIsWheelColliderActive);
    EXPECT_FALSE(h.IsHazardsActive);
}

TEST_F(AICarHandlerTest, StoppingBecomesAPhysicalWreckWithBlinkingHazards) {
    AICarHandler& h = OneVehicle(ActionWhenHit::StopBecomePhysical);
    h.TimeSinceLastImpact = 1;
    Hit(h, PlayerCar(), 15);
    VehicleTrafficData& car = Car(entry->VehicleID);
    EXPECT_FALSE(car.IsOnRoad);
    EXPECT_FALSE(car.VehicleRigidbody->isKinematic);
    EXPECT_TRUE(h.IsHazardsActive);
    GameObject* on = h.HazardsActiveTransform.get();
    // The extra 0.05 s keeps each sample clear of the moment of switching. The samples at 1.05,
    // 2.05 and 3.05 s must then read one position, the other, and the first again.
    RunSeconds(1.05f);
    const Vec3 lit = on->transform().localPosition();
    RunSeconds(1.0f);
    EXPECT_NE(on->transform().localPosition(), lit) << "the hazards blink once a second";
    RunSeconds(1.0f);
    EXPECT_EQ(on->transform().localPosition(), lit);
    const float progress = entry->VehicleProgress;
    // Two seconds for the wreck to come to rest, so that the next two measure only whether
    // something still drives it.
    RunSeconds(2);
    const float z = car.VehicleObj->transform().position().z;
    RunSeconds(2);
    EXPECT_NEAR(car.VehicleObj->transform().position().z, z, 0.3f) << "nothing drives a wreck";
    EXPECT_FLOAT_EQ(entry->VehicleProgress, progress) << "its lane slot waits";
}

struct DamageCase {
    const char* name;
    float health;
    bool smoke;
    // Fits 2 * (1 - health): 0.75 gives 0.5 and 0 gives 2.0. Like the burning volume, it is
    // compared only when its effect is expected to exist.
    float smokeRate;
    bool fire;
    float burningVolume;
};

class DamageStageTest : public AICarHandlerTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageStageTest, HealthDecidesSmokeAndFire) {
    const DamageCase& c = GetParam();
    AICarHandler& h = OneVehicle(ActionWhenHit::NothingIgnoreCollisions);
    h.VehicleHealth = c.health;
    h.UpdateVehicleStatus();
    // The smoke and fire references are empty until health has dropped far enough, so testing them
    // for existence tells the stage.
    EXPECT_EQ(bool(h.SmokeParticles), c.smoke);
    if (c.smoke) EXPECT_NEAR(h.SmokeParticles->emission.rateOverTime, c.smokeRate, 1e-4f);
    EXPECT_EQ(bool(h.FireParticles), c.fire);
    if (c.fire) EXPECT_NEAR(h.BurningAudioSource->volume(), c.burningVolume, 1e-4f);
    // Even at zero health the car only burns at first; the explosion needs time to pass.
    EXPECT_FALSE(h.IsDestroyed);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageStageTest,
                         ::testing::Values(DamageCase{"Scratched", 0.8f, false, 0, false, 0},
                                           DamageCase{"Smoking", 0.75f, true, 0.5f, false, 0},
                                           DamageCase{"Burning", 0.0f, true, 2.0f, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AICarHandlerTest, ABurningCarExplodesTenSecondsLaterAndAResetMendsIt) {
    AICarHandler& h = OneVehicle(ActionWhenHit::NothingIgnoreCollisions);
    engine::MeshRenderer* body = h.VehicleBodyRenderer.get();
    ASSERT_NE(body, nullptr);
    // A copy, because the explosion replaces the materials on the renderer itself.
    const auto paint = body->materials;
    h.VehicleHealth = 0;
    h.UpdateVehicleStatus();
    // 9.5 s and then 10.5 s lie on either side of the ten second fuse, leaving room for frame
    // rounding.
    RunSeconds(9.5f);
    EXPECT_FALSE(h.IsDestroyed);
    RunSeconds(1.0f);
    EXPECT_TRUE(h.IsDestroyed);
    EXPECT_TRUE(h.Explosion);
    for (auto& m : body->materials) EXPECT_EQ(m, manager->BurntMaterial);
    // A destroyed vehicle still gets AI updates, and these must hold it with full brake and
    // handbrake instead of driving it on.
    h.TrafficAIUpdate();
    EXPECT_EQ(h.Inputs.InputBrake, 1.0f);
    EXPECT_TRUE(h.Inputs.IsHandbrakeActive);

    h.ResetVehicle();
    // Runs a frame so that effects removed by the reset are really gone before their references
    // are tested.
    RunFrames(1);
    EXPECT_EQ(body->materials, paint);
    EXPECT_FALSE(h.IsDestroyed);
    EXPECT_FLOAT_EQ(h.VehicleHealth, 1.0f);
    EXPECT_FALSE(h.SmokeParticles);
    EXPECT_FALSE(h.FireParticles);
    EXPECT_FALSE(h.Explosion);
}

TEST_F(AICarHandlerTest, TheLookAheadFanSlowsReversesAndSteers) {
    AICarHandler& h = OneVehicle(ActionWhenHit::SmartAIDynamicallyRejoin);
    // One distance for each of four rays, with -1 for a ray that met nothing. Index 2 is the
    // centre ray and index 3 looks to the right.
    h.RaycastHitDistance = {-1, -1, 12, -1};
    float distance = 0;
    const Vec3 at = h.transform().position();
    h.AIInputCalculation(at, at + h.transform().forward() * 40, distance);
    EXPECT_NEAR(h.Inputs.RaycastSpeedAdjustment, 0.3f, 1e-4f);
    EXPECT_FALSE(h.Inputs.WantToReverse);
    // Filled in by the call: the distance to the target, which was placed 40 m straight ahead.
    EXPECT_NEAR(distance, 40, 1e-3f);

    h.RaycastHitDistance = {-1, -1, 6, -1};
    h.Inputs.Speed = 20;
    h.AIInputCalculation(at, at + h.transform().forward() * 40, distance);
    EXPECT_NEAR(h.Inputs.RaycastSpeedAdjustment, 0.1f, 1e-4f)
        << "0 from the ray, at least 0.1 forward";
    // 110 frames are 2.2 s, enough for the 2 s wait, and they end the loop if reversing never
    // starts.
    for (int i = 0; i < 110 && !h.Inputs.WantToReverse; ++i) {
        Frame();
        h.AIInputCalculation(at, at + h.transform().forward() * 40, distance);
    }
    EXPECT_TRUE(h.Inputs.WantToReverse) << "blocked ahead: it reverses after 2 s";
    EXPECT_FLOAT_EQ(h.Inputs.InputAcceleration, -0.2f);

    // The way clears: 5 s more of reversing, then at least 8 s before the next.
    h.RaycastHitDistance = {-1, -1, -1, -1};
    h.Inputs.InputAcceleration = 0;
    int reversingFrames = 0;
    // The limit of 400 frames, or 8 s, keeps a vehicle that never stops reversing from hanging the
    // test.
    while (h.Inputs.WantToReverse && reversingFrames < 400) {
        Frame();
        h.Inputs.InputAcceleration = 0;
        h.AIInputCalculation(at, at + h.transform().forward() * 40, distance);
        ++reversingFrames;
    }
    EXPECT_NEAR(reversingFrames * 0.02f, 5.0f, 0.05f);
    EXPECT_FLOAT_EQ(h.Inputs.WantToReverseTimer, -8.0f);

    // A side ray steers away from what it sees.
    h.Inputs.WantToReverseTimer = 0;
    h.RaycastHitDistance = {-1, -1, -1, 8};
    h.AIInputCalculation(at, at + h.transform().forward() * 40, distance);
    EXPECT_LT(h.Inputs.InputHorizontal, 0) << "an obstacle on the right turns it left";
}

TEST_F(AICarHandlerTest, TheFanTakesTurnsAndSeesWhatIsAhead) {
    AICarHandler& h = OneVehicle(ActionWhenHit::SmartAIDynamicallyRejoin);
    GameObject* block = GameObject::Create("Block");
    block->transform().setPosition(h.transform().position() + h.transform().forward() * 9 +
                                   Vec3{0, 1, 0});
    block->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    // Each call casts one ray and moves on to the next, so four calls fill the whole fan and bring
    // the index back to 0.
    for (int i = 0; i < 4; ++i) h.UpdateRaycasts();
    ASSERT_EQ(h.RaycastHitDistance.size(), 4u);
    EXPECT_LT(h.RaycastHitDistance[0], 0);
    EXPECT_LT(h.RaycastHitDistance[1], 0);
    // The block's centre is 9 m ahead and its near face 8 m. A reading of about 7 means the ray
    // starts roughly a metre in front of the car's origin.
    EXPECT_NEAR(h.RaycastHitDistance[2], 7.0f, 0.5f) << "the centre ray meets the block's face";
    EXPECT_EQ(h.CurRaycastId, 0);
}

TEST_F(AICarHandlerTest, ARejoinPathThatCameOutEmptyPutsTheCarBackOnItsLane) {
    AICarHandler& h = OneVehicle(ActionWhenHit::SmartAIDynamicallyRejoin);
    BakeFlatNavMesh(400);
    {
        engine::NavMeshHit probe;
        const engine::NavMesh* mesh = engine::NavMeshSystem::Of(world()).mesh();
        ASSERT_NE(mesh, nullptr);
        // Makes sure a usable mesh exists, so that the rejoin below can only be put down to the
        // empty path and not to missing ground.
        ASSERT_TRUE(mesh->SamplePosition(h.transform().position(), 150, probe))
            << "a mesh under the car";
    }
    h.TimeSinceLastImpact = 1;
    Hit(h, GameObject::Create("Wall"), 5);
    VehicleTrafficData& car = Car(entry->VehicleID);
    ASSERT_FALSE(car.IsOnRoad);
    // Imitates a query that finished without finding any points: the path is marked as generated,
    // but there is nothing in it to follow.
    h.PathData.GeneratedPath.clear();
    h.PathData.HasPathGenerated = true;
    h.UpdateAIInputs();
    EXPECT_TRUE(h.PathData.HasReachedDestination) << "an empty path is a failed query";
    // It takes two updates: the first marks the empty path as finished, the second puts the car
    // back on the lane and clears the path flags.
    h.UpdateAIInputs();
    EXPECT_TRUE(car.IsOnRoad);
    EXPECT_TRUE(car.VehicleRigidbody->isKinematic);
    EXPECT_FALSE(h.CacheIsWheelColliderActive);
    EXPECT_FALSE(h.PathData.HasPathGenerated);
}

TEST_F(AICarHandlerTest, AnOffLaneCarFarFromThePlayerIsRecycledOntoItsLane) {
    AICarHandler& h = OneVehicle(ActionWhenHit::StopBecomePhysical);
    h.TimeSinceLastImpact = 1;
    Hit(h, PlayerCar(), 80);
    VehicleTrafficData& car = Car(entry->VehicleID);
    ASSERT_FALSE(car.IsOnRoad);
    // The car is near z = 150, so the monitored point is now about 550 m away.
    manager->TrafficMonitoredTransforms[0]->transform().setPosition({0, 0, -400});
    RunSeconds(6);
    EXPECT_TRUE(car.IsOnRoad);
    EXPECT_FALSE(h.IsHazardsActive);
    // The hit at 80 had left 0.2, so full health shows that the car was reset and not just moved
    // back.
    EXPECT_FLOAT_EQ(h.VehicleHealth, 1.0f);
    EXPECT_EQ(entry->CalculationMode, 3);
}
