/*
 * Exercises MainMenu on a hand-built object instead of the whole menu scene. Build wires the sound
 * player, the car selection and the menu panel, and the tests then step frames and read the
 * results from static Config and MainMenu state. The opponent draw needs no menu object, only
 * Config::car and a seeded random generator.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "game/consent/PersonalisationManager.h"
#include "game/core/Config.h"
#include "game/core/sfxPlay.h"
#include "game/menus/MainMenu.h"
#include "game/run/RunState.h"
#include "tests/game/consent/ConsentSdkTesting.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;

namespace {
class MainMenuTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
        world().AddSystem<engine::AudioSystem>(true);
        // The empty builder is enough: the free ride test only checks that scene 2 becomes the
        // active one.
        world().RegisterScene(2, "OpenWorld", [](engine::World&) {});
    }
    MainMenu* Build() {
        engine::BuildScope scope;
        GameObject* go = GameObject::Create("MainMenu");
        sfx = go->AddComponent<sfxPlay>();
        auto* menu = go->AddComponent<MainMenu>();
        menu->sfx = sfx;
        menu->startClip = engine::AudioClip::GenerateJingle();
        menu->selectCar = GameObject::Create("SelectCar");
        // Starts hidden, so finding it active later proves that the menu itself opened it.
        menu->selectCar->SetActive(false);
        menu->menuUi = GameObject::Create("MenuUI");
        return menu;
    }
    sfxPlay* sfx = nullptr;
};
}  // namespace

TEST_F(MainMenuTest, TheFirstVisitWaitsForTheConsentFlow) {
    consent_testing::UseConsentSettings(dataDir().path(), R"({"geography": "eea"})");
    auto* consent = GameObject::Create("Consent")->AddComponent<PersonalisationManager>();
    // Set before the menu initialises, because this flag makes it open the car selection once
    // consent is settled.
    Config::isGarage = true;
    MainMenu* menu = Build();
    RunFrames(60);
    EXPECT_TRUE(consent->isActiveAuthFlowPending);
    ASSERT_NE(consent_testing::ConsentForm(), nullptr) << "consent is needed here: the form asks";
    EXPECT_FALSE(menu->selectCar->activeSelf()) << "Init waits for the flow";
    EXPECT_FALSE(MainMenu::MenuOnce);
    ASSERT_TRUE(consent_testing::Tap("ConsentReject"));
    RunFrames(3);
    EXPECT_TRUE(MainMenu::MenuOnce);
    EXPECT_TRUE(menu->selectCar->activeSelf())
        << "back from the garage button: the car selection opens";
    consent_testing::ResetConsentSdk();
}

TEST_F(MainMenuTest, FreeRidePlaysTheStartSoundACarouselLevelDoesNot) {
    MainMenu* menu = Build();
    Frame();
    // The carousel level must go first: FreeRide starts the sound and clears the multiplayer flag
    // that PlayN sets, so the reverse order would spoil both checks.
    menu->PlayN(4);
    EXPECT_FALSE(sfx->audios->isPlaying());
    EXPECT_TRUE(Config::multiplayer);
    menu->FreeRide();
    EXPECT_TRUE(sfx->audios->isPlaying());
    EXPECT_FALSE(Config::multiplayer);
    EXPECT_TRUE(Config::freeRide);
    EXPECT_EQ(Config::SelectedMap, 2);
    EXPECT_TRUE(MainMenu::goLoad);
    Frame();
    EXPECT_EQ(world().activeScene().buildIndex, 2) << "the drive loads on the next frame";
}

TEST_F(MainMenuTest, OpponentsAreFourDistinctCarsOtherThanThePlayersOwn) {
    // Opponent ids run from 0 to 14, so cars 0 and 7 must be left out of the draw, while 15 and 16
    // lie outside it.
    for (int car : {0, 7, 15, 16}) {
        Config::car = car;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            engine::Random::InitState(seed);
            MainMenu::RandomAiIds();
            // A set drops repeats, so a draw such as 3, 5, 5, 9 would leave three ids and fail the
            // size check.
            std::set<int> ids(Config::aiCarsIds.begin(), Config::aiCarsIds.end());
            EXPECT_EQ(ids.size(), 4u) << "car " << car << " seed " << seed;
            EXPECT_EQ(ids.count(car), 0u);
            for (int id : ids) EXPECT_TRUE(id >= 0 && id <= 14);
        }
    }
}
