#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class TestScenes : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        for (int i = 0; i < 3; ++i)
            world().RegisterScene(i, "scene" + std::to_string(i), [i](World&) {
                GameObject::Create("inScene" + std::to_string(i));
            });
    }
};
}  // namespace

TEST_F(TestScenes, LoadsTakeEffectAtTheEndOfTheFrame) {
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);
    EXPECT_TRUE(world().isLoadPending());
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "scene1");
    EXPECT_NE(GameObject::Find("inScene1"), nullptr);
    SceneManager::LoadScene("scene2");
    Frame();
    EXPECT_EQ(GameObject::Find("inScene1"), nullptr);
    EXPECT_NE(GameObject::Find("inScene2"), nullptr);
}

TEST_F(TestScenes, DontDestroySetSurvivesLoads) {
    SceneManager::LoadScene(0);
    Frame();
    GameObject* keep = GameObject::Create("keep");
    GameObject::Create("child", &keep->transform());
    DontDestroyOnLoad(keep);
    Ref<GameObject> gone = GameObject::Create("gone");
    SceneManager::LoadScene(1);
    Frame();
    EXPECT_NE(GameObject::Find("keep/child"), nullptr);
    EXPECT_FALSE(gone);
}

TEST_F(TestScenes, UnknownScenesAreRefusedWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene(9));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(log.containsPart("not in the build settings"));
    EXPECT_FALSE(world().isLoadPending());
}

TEST_F(TestScenes, DispatcherRunsActionsFromOtherThreadsOnTheFrame) {
    std::atomic<int> ran{0};
    bool onMain = false;
    std::thread worker([&] {
        MainThread::Enqueue([&] {
            onMain = MainThread::IsMainThread();
            ++ran;
        });
    });
    worker.join();
    EXPECT_EQ(ran, 0);
    Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(onMain);
}
