/*
 * Cars are run in a physics world whose mixer needs no audio device, and the tests read the state
 * of each car's sound sources after stepping frames. Inputs go in through the controller, a frame
 * moves both the car and its sounds, and the sources then show whether they play, how loud and at
 * what pitch. Short or peaking sounds are collected over many frames, since a single frame could
 * miss them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/vehicle/CarSounds.h"
#include "tests/content/cars/CarTestWorld.h"

using namespace engine;

class CarSoundsTest : public testing_support::CarTestWorld {
protected:
    void SetUp() override {
        CarTestWorld::SetUp();
        world().AddSystem<AudioSystem>(true);  // the mixer runs without a device
        AudioClips::RegisterGeneratedSounds();
    }
    void TearDown() override {
        CarTestWorld::TearDown();
        AudioClips::Clear();
    }
    struct Car {
        RCC_CarControllerV3* controller;
        CarSounds* sounds;
    };
    Car SpawnWithSounds(const char* name = "car1", Vec3 at = {0, 0.5f, 0}) {
        RCC_CarControllerV3* c = Spawn(name, at);
        return {c, c->GetComponent<CarSounds>()};
    }
    // A stopped source counts as 0 whatever volume it still holds, so silent and stopped look the
    // same to the checks.
    static float Volume(const Ref<AudioSource>& s) { return s->isPlaying() ? s->volume() : 0.0f; }
};

TEST_F(CarSoundsTest, EngineLayersFollowTheRevolutionsAndTheThrottle) {
    Car car = SpawnWithSounds();
    ASSERT_NE(car.sounds, nullptr);
    auto& layers = car.sounds->engineLayers;
    RunFrames(20);
    // Idling: the idle layer sounds, at about its own pitch; the high one is silent.
    EXPECT_GT(Volume(layers[0]), 0.2f);
    // A layer plays at the ratio of the engine's revolutions to its own: at half the layer's rpm
    // the pitch is 0.5.
    EXPECT_NEAR(layers[0]->pitch(), car.controller->engineRPM / AudioClip::kEngineLayerRpm[0],
                0.01f);
    EXPECT_LT(Volume(layers[2]), 0.01f);
    // Revving hard in a low gear: the high layer takes over and everything pitches up.
    float idlePitch = layers[1]->pitch();
    // The volumes are taken in the same frame as the highest revolutions. Frames in a gear change
    // are skipped, so they cannot supply the peak.
    float highest = 0, highAtHighest = 0, idleAtHighest = 0;
    for (int i = 0; i < 150; ++i) {
        car.controller->gasInput = 1;
        Frame();
        if (car.controller->engineRPM > highest && !car.controller->changingGear) {
            highest = car.controller->engineRPM;
            highAtHighest = Volume(layers[2]);
            idleAtHighest = Volume(layers[0]);
        }
    }
    EXPECT_GT(highest, 5000.0f);
    EXPECT_GT(highAtHighest, 0.3f);
    EXPECT_LT(idleAtHighest, 0.05f);
    EXPECT_GT(layers[1]->pitch(), idlePitch * 2);
    // Off the throttle at the same revolutions the engine is quieter.
    float onThrottle = Volume(layers[1]) + Volume(layers[2]);
    car.controller->gasInput = 0;
    RunFrames(10);
    // Both layers are summed so that a shift of the mix between them does not pass for a quieter
    // engine; a sum of 1.0 has to fall below 0.8.
    EXPECT_LT(Volume(layers[1]) + Volume(layers[2]), onThrottle * 0.8f);
}

TEST_F(CarSoundsTest, TyresSkidInASlideAndAreQuietRollingStraight) {
    Car car = SpawnWithSounds();
    Launch(car.controller, 60);
    car.controller->gasInput = 0.3f;
    RunFrames(20);
    EXPECT_LT(Volume(car.sounds->skid), 0.01f);
    float loudest = 0;
    for (int i = 0; i < 40; ++i) {
        car.controller->gasInput = 0;
        car.controller->handbrakeInput = 1;
        car.controller->steerInput = 1;
        Frame();
        // The peak is kept because the slide may be loudest in any of the 40 frames.
        loudest = std::max(loudest, Volume(car.sounds->skid));
    }
    EXPECT_GT(loudest, 0.3f);
}

TEST_F(CarSoundsTest, AHitSoundsByItsSpeedAndAGearChangeClunks) {
    // The wall spans x from -5 to 5, in front of both cars, and its near face is at z = 29.5. The
    // slow car's nose starts at about 29.4, leaving it 0.1 m to gather speed.
    Box({0, 1, 30}, {10, 2, 1}, {}, "wall");
    Car slow = SpawnWithSounds("car1", {-3, 0.5f, 29.4f - 2.2f});  // nose just short of the wall
    Car fast = SpawnWithSounds("car2", {3, 0.5f, 0});
    Launch(fast.controller, 50);
    bool fastHit = false, slowHit = false, clunked = false;
    for (int i = 0; i < 150; ++i) {
        fast.controller->gasInput = 0.2f;
        slow.controller->gasInput = 0.1f;  // creeps into the wall
        Frame();
        // Latched, because a hit may sound for only a few of the 150 frames.
        fastHit = fastHit || fast.sounds->impacts->isPlaying();
        slowHit = slowHit || slow.sounds->impacts->isPlaying();
        clunked = clunked || (fast.controller->changingGear && fast.sounds->gearbox->isPlaying());
    }
    EXPECT_GT(fast.controller->damage, 0.0f);
    // Without this, the silence expected of the slow car could simply mean that it never reached
    // the wall.
    EXPECT_GT(slow.controller->damage, 0.0f);  // it touched the wall too, gently
    EXPECT_TRUE(fastHit);
    EXPECT_FALSE(slowHit);
    // A gear change from a standstill.
    Car shifter = SpawnWithSounds("car0", {20, 0.5f, 0});
    // Skipped if the fast car has already clunked. At x = 20 this car is clear of the wall and can
    // pull away freely.
    for (int i = 0; i < 200 && !clunked; ++i) {
        shifter.controller->gasInput = 1;
        Frame();
        clunked = shifter.controller->changingGear && shifter.sounds->gearbox->isPlaying();
    }
    EXPECT_TRUE(clunked);
}

TEST_F(CarSoundsTest, AParkedCarOrOneFarFromTheListenerIsSilent) {
    auto* ears = GameObject::Create("ears")->AddComponent<AudioListener>();
    Car near = SpawnWithSounds("car1", {0, 0.5f, 0});
    Car parked = SpawnWithSounds("car2", {10, 0.5f, 0});
    // This car stands about 12 m from the listener, against 406 m for the far one, so it tests the
    // disabled controller rather than distance.
    parked.controller->setEnabled(false);
    Car far = SpawnWithSounds("car3", {0, 0.5f, 400});
    ears->transform().setPosition({0, 2, -6});
    RunSeconds(2);  // the listener is looked for once a second
    // The near car proves that the listener was found and sound is running; otherwise the silence
    // of the other two would show nothing.
    EXPECT_GT(Volume(near.sounds->engineLayers[0]), 0.1f);
    for (const Car* silent : {&parked, &far})
        for (auto& layer : silent->sounds->engineLayers) EXPECT_FALSE(layer->isPlaying());
}
