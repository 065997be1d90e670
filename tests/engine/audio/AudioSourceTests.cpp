/*
 * Runs AudioSource in a test world with a silent AudioSystem, where sound moves on by 0.02 s of
 * clip time a frame at pitch 1. The fixture adds the system and one speaker without a clip. A test
 * typically gives it a clip, starts it, runs a counted number of frames and asks whether it still
 * plays and at what time.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;

namespace {

// kFrequency samples are one second at the mixer's rate, or 50 test frames.
AudioClipPtr SecondLongClip() {
    return AudioClip::FromMono("tone", std::vector<float>(AudioClip::kFrequency, 0.5f));
}

}  // namespace

class AudioSourceTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        audio = &world().AddSystem<engine::AudioSystem>();
        source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    void TearDown() override {
        // The pause is set through a static call, not on the source, so it is undone here for the
        // tests that follow.
        engine::AudioListener::setPause(false);
        TestWorld::TearDown();
    }

    engine::AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, TestsRunWithoutADevice) {
    EXPECT_TRUE(audio->silent());
}

TEST_F(AudioSourceTest, OneSecondClipPlaysForASecondOfFramesAtEachPitch) {
    struct Case {
        float pitch;
        int framesToEnd;  // at 50 frames a second
    };
    // One second at pitch 2 is over in 0.5 s, 25 frames, and at 0.5 in 2 s, 100 frames; the sound
    // must last through the frame before and stop on that one.
    for (Case c : {Case{1, 50}, Case{2, 25}, Case{0.5f, 100}}) {
        SCOPED_TRACE(c.pitch);
        source->setClip(SecondLongClip());
        source->setPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        RunFrames(c.framesToEnd - 1);
        EXPECT_TRUE(source->isPlaying());
        Frame();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->time(), 0);
    }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsTheTime) {
    source->setClip(SecondLongClip());
    source->setLoop(true);
    source->Play();
    RunFrames(120);  // 2.4 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-3);
    source->setLoop(false);
    // From 0.4 s, 30 frames add 0.6 s and reach the clip's end, where it now stops.
    RunFrames(30);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndStopEndsEverything) {
    auto click = AudioClip::GenerateClick();  // 30 ms: gone after two frames
    source->PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    RunFrames(2);
    EXPECT_FALSE(source->isPlaying());

    source->setClip(SecondLongClip());
    source->Play();
    source->PlayOneShot(SecondLongClip());
    Frame();
    EXPECT_EQ(audio->mixer()->voiceCount(), 2u);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->mixer()->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PausedListenerFreezesSoundsAndPausedSourceIsNotPlaying) {
    source->setClip(SecondLongClip());
    source->Play();
    RunFrames(10);
    engine::AudioListener::setPause(true);
    RunFrames(100);
    // The listener's pause holds the time at 10 frames, 0.2 s, but the source still counts as
    // playing, unlike after its own Pause.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-3);
    engine::AudioListener::setPause(false);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    RunFrames(100);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 0.2 s were played before the pauses, so 40 frames, 0.8 s, finish the clip.
    RunFrames(40);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheSoundWhereItIs) {
    // The one-shot player sets pitch to the time scale, which is 0 while the game is paused.
    source->setPitch(0);
    source->PlayOneShot(SecondLongClip());
    RunFrames(100);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    engine::GameObject* go;
    AudioSource* music;
    {
        // The scope holds Awake back until the clip and the loop flag are set, so the music can
        // start by itself when the block ends.
        engine::BuildScope scope;
        go = engine::GameObject::Create("music");
        music = go->AddComponent<AudioSource>();
        music->setClip(SecondLongClip());
        music->setLoop(true);
    }
    EXPECT_TRUE(music->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, WorldWithoutAudioSystemPlaysNothing) {
    // audio and source came from the world dropped here, so only lone is used from now on.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    auto* lone = engine::GameObject::Create("lone")->AddComponent<AudioSource>();
    lone->setClip(SecondLongClip());
    lone->Play();
    EXPECT_FALSE(lone->isPlaying());
}

TEST_F(AudioSourceTest, DummyDriverRunsSilentlyEvenWithAWindow) {
    // With headless off, the silence has to come from SDL's dummy driver. The environment variable
    // lasts for the whole process, so it is removed again below.
    engine::Application::setHeadless(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioSystem dummy;
    EXPECT_TRUE(dummy.silent());
    unsetenv("SDL_AUDIODRIVER");
    engine::Application::setHeadless(true);
}
