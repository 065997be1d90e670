#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/drive/PreviewGame.h"
#include "game/drive/PreviewManager.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {
class CompanionTest : public DriveFixture {};
}  // namespace

TEST_F(CompanionTest, TheIntroGoesToTheGameOrToTheTutorialOnce) {
    int tutorials = 0;
    world().RegisterResource("Tutorial", [&] {
        ++tutorials;
        return GameObject::Create("Tutorial");
    });
    for (bool finishedBefore : {true, false}) {
        PlayerPrefs::DeleteAll();
        if (finishedBefore) PlayerPrefs::SetInt("Tutorial", 1);
        engine::Time::setTimeScale(0);
        GameObject* game = GameObject::Create("Game");
        game->SetActive(false);
        auto* intro = GameObject::Create("Intro")->AddComponent<PreviewGame>();
        intro->game = game;
        intro->preview = GameObject::Create("Preview");
        engine::Ref<GameObject> first = GameObject::Create("FirstPreview");
        intro->firstPreview = first.get();
        engine::Ref<PreviewGame> alive = intro;
        intro->selectMan();
        Frame();
        EXPECT_TRUE(Config::isMan);
        EXPECT_TRUE(Config::wasPreview);
        EXPECT_TRUE(PlayerPrefs::HasKey("skip"));
        EXPECT_EQ(game->activeSelf(), finishedBefore);
        EXPECT_EQ(tutorials, finishedBefore ? 0 : 1);
        EXPECT_FALSE(first);
        EXPECT_FALSE(alive) << "the intro script removes itself";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    }
}

TEST_F(CompanionTest, ThePreviewClipsPlayInOrderThenTheGameShows) {
    auto* m = GameObject::Create("Previews")->AddComponent<PreviewManager>([](PreviewManager& p) {
        p.countAnims = 2;
        p.clipSeconds = 0.1f;
    });
    m->Game = GameObject::Create("Game");
    m->Game->SetActive(false);
    Frame();
    EXPECT_EQ(m->playing, "Preview 1");
    RunSeconds(0.1f);
    EXPECT_EQ(m->playing, "Preview 2");
    RunSeconds(0.1f);
    EXPECT_EQ(m->playing, "");
    EXPECT_TRUE(m->Game->activeSelf());
}

TEST_F(CompanionTest, InCarButtonsOfThePausePanelFollowTheDriver) {
    Config::freeRide = true;
    BuildScene();
    GameObject* panel = drive.pausePanel.panel.get();
    engine::Transform* stuntMode = panel->transform().Find("StuntMode");
    ASSERT_NE(stuntMode, nullptr);
    panel->SetActive(true);
    EXPECT_TRUE(stuntMode->gameObject().activeSelf());
    panel->SetActive(false);
    spawner->ExitCar();
    panel->SetActive(true);
    EXPECT_FALSE(stuntMode->gameObject().activeSelf());
}
