// The fuel gauge and the refuel screen: what drains the tank, what the dry
// tank opens, and how GO gives the car back.
#include <gtest/gtest.h>

#include "content/scenes/ProgressScreen.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"
#include "game/drive/valueProgress.h"
#include "game/drive/valueProgress1.h"
#include "game/run/RunState.h"
#include "tests/game/drive/DriveFixture.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// A gauge over a body that floats at a steady speed (no gravity, no drag).
class FuelGaugeTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
        world().AddSystem<engine::PhysicsWorld>();
        Config::fuelMax = 120;
        Config::fuelNow = 120;
        // Objects made under this scope wake when it ends, at the close of SetUp. The gauge
        // therefore wakes with its handles already filled in.
        engine::BuildScope scope;
        body = GameObject::Create("Car")->AddComponent<engine::Rigidbody>([](engine::Rigidbody& b) {
            b.useGravity = false;
            b.drag = 0;
            b.angularDrag = 0;
        });
        hud = GameObject::Create("Controls");
        screen = GameObject::Create("Refuel");
        // Starts hidden, so finding it active later shows that the gauge opened it.
        screen->SetActive(false);
        GameObject* barObject = GameObject::Create("FuelBar");
        bar = barObject->AddComponent<engine::ui::RectTransform>();
        pause = GameObject::Create("PauseMenu")->AddComponent<pauseMenu>();
        gauge = GameObject::Create("FuelGauge")->AddComponent<valueProgress>([&](valueProgress& g) {
            g.rigid = body;
            g.allUI = hud;
            g.refuelScreen = screen;
            g.pause = pause;
            g.bar = bar;
            // These two numbers set where the bar sits: x is 0 with a full tank, -25 at 60 of 120
            // and -50 when empty, which is what the bar test expects.
            g.coeficientPos = -50;
            g.maxo = 50;
        });
    }
    // Sets the velocity afresh before the frame, so the gauge sees this speed whatever the physics
    // did to the body before.
    void Move(Vec3 v) {
        body->setVelocity(v);
        Frame();
    }

    engine::Rigidbody* body = nullptr;
    GameObject* hud = nullptr;
    GameObject* screen = nullptr;
    engine::ui::RectTransform* bar = nullptr;
    pauseMenu* pause = nullptr;
    valueProgress* gauge = nullptr;
};

// Brackets the threshold from both sides: 0.4 m/s uses nothing and 0.41 does. The backward case
// shows that direction does not count. The slanted one has a length of about 0.37 although its
// parts add up to 0.6, so it would drain if the parts were summed instead of taking the vector's
// length.
TEST_F(FuelGaugeTest, OnlyACarFasterThanAWalkUsesFuel) {
    struct Case {
        Vec3 velocity;
        bool drains;
    };
    for (Case c : {Case{{0, 0, 0}, false}, Case{{0.4f, 0, 0}, false}, Case{{0, 0, -0.4f}, false},
                   Case{{0.3f, 0.2f, 0.1f}, false}, Case{{0.41f, 0, 0}, true}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.velocity.length() << " m/s");
        // Refilled for each case, so a drain in one cannot show up in the next.
        Config::fuelNow = 120;
        body->setVelocity(c.velocity);
        RunSeconds(20);
        if (c.drains)
            EXPECT_LT(Config::fuelNow, 120);
        else
            EXPECT_FLOAT_EQ(Config::fuelNow, 120);
    }
}

// Runs at 30 m/s, far above the speed that uses fuel, so only the multiplayer flag can be what
// stops the drain. The level of -0.01 is already below empty, which outside this mode opens the
// refuel screen.
TEST_F(FuelGaugeTest, ACarouselLevelUsesNoFuelAndNeverOpensTheRefuelScreen) {
    Config::multiplayer = true;
    for (float fuel : {120.0f, 0.0f, -0.01f}) {
        SCOPED_TRACE(testing::Message() << "tank at " << fuel);
        Config::fuelNow = fuel;
        body->setVelocity({0, 0, 30});
        RunSeconds(20);
        EXPECT_FLOAT_EQ(Config::fuelNow, fuel);
        EXPECT_FALSE(screen->activeSelf());
        EXPECT_TRUE(hud->activeSelf());
    }
}

// The rate is per second of game time, so the pace scales it: 1.5 x 1.25 = 1.875 a real second for
// the player's gauge, 1 x 1.25 = 1.25 for another, and 1.5 x 0.25 = 0.375 in slow motion. Over the
// four real seconds below, the tank falls from 100 to 92.5, 95 and 98.5.
TEST_F(FuelGaugeTest, TheCarsGaugeDrainsOneAndAHalfASecondOfGameTimeTheOthersOne) {
    struct Case {
        bool player;
        float timeScale;
        float perRealSecond;
    };
    for (Case c :
         {Case{true, 1.25f, 1.875f}, Case{false, 1.25f, 1.25f}, Case{true, 0.25f, 0.375f}}) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " at pace " << c.timeScale);
        gauge->player = c.player;
        engine::Time::setTimeScale(c.timeScale);
        Config::fuelNow = 100;
        // Well above the walking threshold, and without drag it stays there for the whole run, so
        // the drain is steady.
        body->setVelocity({0, 0, 10});
        RunSeconds(4);
        EXPECT_NEAR(Config::fuelNow, 100 - 4 * c.perRealSecond, 0.01f);
    }
}

TEST_F(FuelGaugeTest, TheGaugeStandsStillWhileTheCarSinks) {
    Config::fuelNow = 60;
    // Two frames, because the bar lags the fill by one: after the second it shows the level near
    // 60 and gives a settled position to compare with.
    Move({0, 0, 10});
    Move({0, 0, 10});
    float x = bar->anchoredPosition.x, fill = gauge->value;
    pause->waterLoading = true;
    pause->waterWait = 1000;  // no respawn ends the sinking in this test
    Config::fuelNow = 30;     // a value the gauge would draw if it ran
    // The speed would use fuel on dry land, so an unchanged tank shows that the gauge stops as a
    // whole while waterLoading is set. Had it gone on drawing, a level of 30 would have moved the
    // bar to about -37.5.
    for (int i = 0; i < 100; ++i) Move({0, -3, 10});
    EXPECT_FLOAT_EQ(Config::fuelNow, 30) << "no drain";
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, x) << "no redraw";
    EXPECT_FLOAT_EQ(gauge->value, fill);
}

// The body is never given a speed here, so the level written in each case stays put over the two
// frames. Position and width must change together: at 60 of 120 the bar is half as wide and sits
// halfway to its empty position.
TEST_F(FuelGaugeTest, TheBarGrowsFromItsLeftEnd) {
    struct Case {
        float fuel, x, width;
    };
    for (Case c : {Case{120, 0, 1}, Case{60, -25, 0.5f}, Case{0, -50, 0}}) {
        SCOPED_TRACE(testing::Message() << "fuel " << c.fuel);
        Config::fuelNow = c.fuel;
        Frame();
        Frame();  // the bar shows the fill read in the frame before
        EXPECT_FLOAT_EQ(bar->anchoredPosition.x, c.x);
        EXPECT_FLOAT_EQ(bar->transform().localScale().x, c.width);
    }
}

// Depends on the order within a frame: the gauge looks for an empty tank before it drains. The
// first frame takes the level from 0.01 to below zero with the screen still closed, and the second
// one finds it there and opens the screen.
TEST_F(FuelGaugeTest, ATankThatDropsBelowEmptyOpensTheRefuelScreenTheNextFrame) {
    Config::fuelNow = 0.01f;
    // Static, so it outlives a single object. Cleared first, so that finding it true below can
    // only come from this run.
    stoptime::returnStop = false;
    Move({0, 0, 10});
    EXPECT_LT(Config::fuelNow, 0) << "not clamped";
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    Move({0, 0, 10});
    EXPECT_TRUE(gauge->refueling);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(stoptime::returnStop) << "slow motion ends";
    float left = Config::fuelNow;
    // The body keeps its 10 m/s for these five seconds, so the level holds because refueling is
    // set and not because the car has stopped.
    RunSeconds(5);
    EXPECT_FLOAT_EQ(Config::fuelNow, left) << "a dry gauge waits for the refuel";
}

// The refuel screen of the drive, through the scene's own builders.
class RefuelTest : public DriveFixture {
protected:
    // The base SetUp must run first, since it registers the systems, scenes and car resources that
    // the free ride is built from. The asserts stop a test early if the spawner gave no car or the
    // panel has no screen.
    void SetUp() override {
        DriveFixture::SetUp();
        StartFreeRide();
        ASSERT_TRUE(spawner->car);
        screen = drive.refuel.screen.get();
        ASSERT_TRUE(screen);
    }
    // Gives -1 without an ad manager. Both readings would then be equal, and the test that expects
    // the count to rise fails instead of crashing.
    int interstitials() {
        return AdMob_Manager::instance ? AdMob_Manager::instance->interstitialRequests : -1;
    }
    // Keeps the car rolling until the tank runs dry.
    void DriveUntilDry() {
        // Ground contact slows the car, so both motions are set again before every frame, which
        // also gives the screen a known motion to store when it freezes the car. The frame limit
        // turns a tank that never empties into a failure instead of an endless loop.
        for (int i = 0; i < 500 && !refuel->activeSelf(); ++i) {
            spawner->car->setVelocity({0, 0, 8});
            spawner->car->setAngularVelocity({0, 0.5f, 0});
            Frame();
        }
        ASSERT_TRUE(refuel->activeSelf()) << "the refuel screen did not open";
    }
    valueProgress1* screen = nullptr;
};

// Follows a whole refuel: the screen opens, saves and mutes the volumes and freezes the car, then
// GO undoes this in two stages. The two volumes differ, so a swap in saving or restoring them
// would show.
TEST_F(RefuelTest, ADryTankFreezesTheCarAndGoRefillsToTheTankSize) {
    Config::fuelNow = 0.5f;
    Config::volume = 0.8f;
    Config::musicVolume = 0.4f;
    DriveUntilDry();
    EXPECT_LE(Config::fuelNow, 0);
    EXPECT_FALSE(Shown("Controls"));
    EXPECT_FLOAT_EQ(Config::saveVolume, 0.8f);
    EXPECT_FLOAT_EQ(Config::saveMusic, 0.4f);
    EXPECT_FLOAT_EQ(Config::volume, 0);
    EXPECT_FLOAT_EQ(Config::musicVolume, 0);
    EXPECT_TRUE(spawner->car->isKinematic);
    Vec3 frozenAt = spawner->car->transform().position();

    // GO appears between two and three seconds after the screen opens, and until then
    // RefuelWaiting is shown in its place.
    EXPECT_FALSE(Tap("GO")) << "no go button before the wait is over";
    RunSeconds(2);
    EXPECT_FALSE(Shown("GO"));
    EXPECT_TRUE(Shown("RefuelWaiting"));
    RunSeconds(1);
    EXPECT_TRUE(Shown("GO"));
    EXPECT_FALSE(Shown("RefuelWaiting"));
    EXPECT_LT((spawner->car->transform().position() - frozenAt).length(), 0.01f) << "frozen";

    // Counted just before the tap, because earlier steps may have requested ads of their own.
    int before = interstitials();
    ASSERT_TRUE(Tap("GO"));
    // Compared exactly because the tank is set and not topped up: it ran down to zero or slightly
    // below, so adding a tankful could end short of fuelMax.
    EXPECT_EQ(Config::fuelNow, Config::fuelMax) << "exactly the tank size";
    EXPECT_FALSE(refuel->activeSelf());
    EXPECT_GT(interstitials(), before);
    EXPECT_FALSE(drive.controlsHud.fuel->refueling);
    // The controls do not return with the tap. A loading screen covers the wait first, and
    // controls and volumes are checked only 1.5 seconds later.
    EXPECT_TRUE(pause->waitRefuel);
    EXPECT_TRUE(Shown("LoadingScreen"));
    RunSeconds(1.5f);
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_FLOAT_EQ(Config::volume, 0.8f);
    EXPECT_FLOAT_EQ(Config::musicVolume, 0.4f);
}

TEST_F(RefuelTest, TheCarCarriesOnAsItMovedWhenTheTankRanDry) {
    Config::fuelNow = 0.2f;
    input->KeyDown("up");  // the gas held down all along, frozen or not
    RunSeconds(4);         // at full speed, its wheels spinning with the road
    DriveUntilDry();
    // Read from the screen, which stored the motion as it froze the car; the kinematic body no
    // longer carries it.
    Vec3 velocity = screen->velocit, spin = screen->angularVelocit;
    EXPECT_GT(velocity.length(), 5) << "the motion at the moment it froze";
    EXPECT_GT(spin.length(), 0.4f);
    RunSeconds(3.1f);
    ASSERT_TRUE(Tap("GO"));
    EXPECT_FALSE(spawner->car->isKinematic);
    Frame();  // one physics step (the car turns dynamic), then the motion comes back
    // Within what a step of driving changes.
    EXPECT_LT((spawner->car->velocity() - velocity).length(), 0.5f);
    EXPECT_LT((spawner->car->angularVelocity() - spin).length(), 0.15f);
    // A bad hand-back of the motion could show up some steps later as a position that is not a
    // number, so a few more frames are watched.
    for (int i = 0; i < 10; ++i) {
        Frame();
        Vec3 p = spawner->car->transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    EXPECT_GT(spawner->car->velocity().length(), 0.8f * velocity.length()) << "on the move";
}

// Opens the panel directly, without running the tank dry. The old saveVolume of 0.3 surviving a
// live volume of 0.9 shows that the flag skips saving the effects volume, while the music's 0.7 is
// still saved. Both live volumes go to 0 either way.
TEST_F(RefuelTest, ANotVolumeDisableScreenKeepsTheSavedEffectsVolumeButMutesTheMusic) {
    screen->notVolumeDisable = true;
    Config::saveVolume = 0.3f;
    Config::volume = 0.9f;
    Config::musicVolume = 0.7f;
    refuel->SetActive(true);
    EXPECT_FLOAT_EQ(Config::saveVolume, 0.3f);
    EXPECT_FLOAT_EQ(Config::saveMusic, 0.7f);
    EXPECT_FLOAT_EQ(Config::volume, 0);
    EXPECT_FLOAT_EQ(Config::musicVolume, 0);
}

// Uses the same screen type with waterScreen set, which changes three things: the car is not
// frozen, GO adds no fuel, and the scene is loaded again.
TEST_F(RefuelTest, TheDrownedScreenLeavesTheCarAloneAndGoReloadsTheMapAtTheLiveVolumes) {
    valueProgress1& drowned =
        scenes::BuildProgressScreen(drive.driving.canvas->transform(), {.name = "Drowned",
                                                                        .title = "DROWNED",
                                                                        .go = "GO",
                                                                        .background = {0, 0, 0, 1},
                                                                        .seconds = 1});
    drowned.waterScreen = true;
    // No scene has the index -1, so it stands for "nothing loaded yet".
    int scene = engine::SceneManager::GetActiveScene().buildIndex, loaded = -1;
    world().AddSceneLoadedListener([&](const engine::SceneInfo& s) { loaded = s.buildIndex; });
    // Given a gauge on purpose, so the unchanged 50 below is the screen's choice and not the lack
    // of anything to refill.
    drowned.fuel = drive.controlsHud.fuel;
    Config::fuelNow = 50;
    Config::volume = 0.7f;
    Config::musicVolume = 0.3f;
    spawner->car->setVelocity({0, -2, 3});
    pause->waterLoading = true;  // as the drowning detector sets it
    // Long enough that the pause menu's own respawn does not step in before GO is tapped.
    pause->waterWait = 1000;
    drowned.gameObject().SetActive(true);
    EXPECT_FALSE(spawner->car->isKinematic) << "a sinking car goes on sinking";
    EXPECT_FLOAT_EQ(Config::volume, 0);
    RunSeconds(1);
    ASSERT_TRUE(Tap("GO"));
    EXPECT_FLOAT_EQ(Config::volume, 0.7f) << "the reloaded drive is not silent";
    EXPECT_FLOAT_EQ(Config::musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(Config::fuelNow, 50) << "no refuel on the drowned screen";
    // The tap only asks for the load, which happens in the next frame. The volumes are already
    // back by then, so the new scene starts with them.
    EXPECT_EQ(loaded, -1);
    Frame();
    EXPECT_EQ(loaded, scene) << "the map is loaded again";
}

}  // namespace
