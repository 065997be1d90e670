// The drive's sound pieces as the scene builders make them: the pause panel's
// sound settings and the radio with its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/SoundScreens.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/musicManager.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;

namespace {

// Registers the music clips and selects free ride, but leaves building the scene to each test.
class SoundWiringTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        // Registers ost1 to ost3 before a scene is built, so that they are there when the radio
        // looks for its music. Each holds kFrequency / 2 samples of a constant 0.1.
        for (int i = 1; i <= 3; ++i) {
            std::string name = "ost" + std::to_string(i);
            std::vector<float> tone(engine::AudioClip::kFrequency / 2, 0.1f);
            engine::AudioClips::Register(name, engine::AudioClip::FromMono(name, tone));
        }
        Config::freeRide = true;
    }
};

}  // namespace

TEST_F(SoundWiringTest, SoundSettingsOnThePausePanelTakeEffectWhenPlayResumes) {
    BuildScene();
    RunFrames(5);
    ASSERT_TRUE(Tap("pause"));
    Frame();
    EXPECT_EQ(Config::volume, 0) << "the pause mutes";
    ASSERT_TRUE(Tap("openSound"));
    Frame();
    ASSERT_TRUE(Shown("SoundUI"));
    auto* effects = GameObject::Find("EffectsVolume")->GetComponent<engine::ui::Slider>();
    auto* music = GameObject::Find("MusicVolume")->GetComponent<engine::ui::Slider>();
    EXPECT_FLOAT_EQ(effects->value(), 1) << "the sliders show what play resumes with, not the mute";
    EXPECT_FLOAT_EQ(music->value(), 0.5f);
    effects->setValue(0.4f);
    music->setValue(0.2f);
    // Moving a slider during the pause must not undo the mute; the new values reach Config on
    // resume.
    EXPECT_EQ(Config::volume, 0);
    ASSERT_TRUE(Tap("closeSound"));
    ASSERT_TRUE(Tap("resume"));
    Frame();
    EXPECT_FLOAT_EQ(Config::volume, 0.4f);
    EXPECT_FLOAT_EQ(Config::musicVolume, 0.2f);
}

TEST_F(SoundWiringTest, TheRadioButtonShowsByTheRadioAndFollowsTheDriverIntoTheCar) {
    BuildScene();
    scenes::Radio radio = scenes::BuildRadio(drive, {12, 0, 0}, 0);
    RunFrames(5);
    ASSERT_TRUE(radio.radio->GoPlay) << "the radio plays from the start";
    // The driver is still in the car, about 12 m from the radio.
    EXPECT_FALSE(Shown("RadioButton"));
    PressKey("e");  // out of the car, on foot beside it
    ASSERT_FALSE(spawner->inCar);
    GameObject* walker = Config::isMan ? man : girl;
    // Two metres from the radio, on foot: near enough for the button to show.
    walker->transform().setPosition({12, 0.1f, 2});
    RunFrames(3);
    ASSERT_TRUE(Shown("RadioButton"));
    // onMus is the image for a driver on foot and onMusCar the one for the car. Both switch the
    // same radio, so GoPlay and the off image must carry over from one to the other.
    EXPECT_TRUE(Shown("onMus"));
    EXPECT_FALSE(Shown("onMusCar"));
    ASSERT_TRUE(Tap("onMus"));
    EXPECT_FALSE(radio.radio->GoPlay);
    auto* foot = GameObject::Find("onMus")->GetComponent<engine::ui::Image>();
    EXPECT_EQ(foot->sprite, radio.radio->offImg);
    // Into the car: the button stays (the driver did not walk away) and shows the car's image.
    walker->transform().setPosition({0, 0.1f, -1.5f});
    // The radio was switched off on foot, so the car's image has to start as off, and the tap
    // below turns the music on again.
    spawner->GoInCar();
    RunFrames(2);
    ASSERT_TRUE(spawner->inCar);
    EXPECT_TRUE(radio.radio->inCar);
    ASSERT_TRUE(Shown("onMusCar"));
    auto* car = GameObject::Find("onMusCar")->GetComponent<engine::ui::Image>();
    EXPECT_EQ(car->sprite, radio.radio->offImg);
    ASSERT_TRUE(Tap("onMusCar"));
    EXPECT_TRUE(radio.radio->GoPlay);
}

TEST_F(SoundWiringTest, TheRadioIsHeardNearItAndNotAcrossTheCity) {
    BuildScene();
    scenes::Radio near = scenes::BuildRadio(drive, {10, 0, 0}, 0);
    scenes::Radio far = scenes::BuildRadio(drive, {250, 0, 0}, 0);
    RunFrames(5);
    auto* nearSource = near.box->GetComponent<engine::AudioSource>();
    auto* farSource = far.box->GetComponent<engine::AudioSource>();
    // The car starts near the origin, which puts one radio about 10 m away and the other 250 m.
    // The far one must be exactly silent, not merely quiet.
    EXPECT_GT(nearSource->volume(), 0.3f);
    EXPECT_EQ(farSource->volume(), 0);
}
