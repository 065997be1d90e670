/*
 * Checks scene loading, the hand-over of work to the main thread and the unloading of a scene
 * whose objects interfere with it. Scenes are registered as functions that create objects, a load
 * is only requested by LoadScene, and the next Frame carries it out. Tests therefore look at the
 * world both before and after that frame. The unload cases attach hooks to the objects of one
 * scene, then load another and compare what is left with what each case expects.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class TestScenes : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The index is captured by value, as the builders run long after this loop has ended.
        for (int i = 0; i < 3; ++i)
            world().RegisterScene(i, "scene" + std::to_string(i), [i](World&) {
                GameObject::Create("inScene" + std::to_string(i));
            });
    }
};
}  // namespace

TEST_F(TestScenes, LoadsTakeEffectAtTheEndOfTheFrame) {
    SceneManager::LoadScene(1);
    // The index -1 means that no scene has been loaded yet.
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
    // Marking the root is enough: its child stays too, although nothing marks the child itself.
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
    // A refused load leaves nothing pending, so the next frame would not touch the current scene.
    EXPECT_FALSE(world().isLoadPending());
}

TEST_F(TestScenes, DispatcherRunsActionsFromOtherThreadsOnTheFrame) {
    std::atomic<int> ran{0};
    // A plain bool will do, since the action that writes it runs inside Frame on the thread that
    // reads it.
    bool onMain = false;
    std::thread worker([&] {
        MainThread::Enqueue([&] {
            onMain = MainThread::IsMainThread();
            ++ran;
        });
    });
    // After the join the action is surely queued, so a count of 0 shows that it waits for the
    // frame and did not run on the worker.
    worker.join();
    EXPECT_EQ(ran, 0);
    Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(onMain);
}

// ---------------------------------------------------------------- unload

namespace {
// Runs what a case gives it from its disable or destroy hook.
class UnloadHook : public Component {
public:
    std::function<void()> onDisable, onDestroy;
    void OnDisable() override {
        // The hook is taken out of the member before it is called. It therefore runs at most once,
        // and the function being run is a temporary that stays valid even if it destroys this very
        // component.
        if (onDisable) std::exchange(onDisable, nullptr)();
    }
    void OnDestroy() override {
        if (onDestroy) std::exchange(onDestroy, nullptr)();
    }
};

// Scene 1 holds roots "a" (with child "c") and "b", and a don't-destroy root
// "keep"; scene 2 holds "two". Each case hooks one object's disable or destroy.
class TestUnload : public testing_support::TestWorld {
public:
    // Refs rather than pointers, so an entry turns false when its object dies and the map can be
    // read after any unload. The map is sorted by name, which fixes the order of the names in
    // survivors().
    std::map<std::string, Ref<GameObject>> named;

protected:
    void SetUp() override {
        TestWorld::SetUp();
        world().RegisterScene(1, "one", [this](World&) {
            named["a"] = GameObject::Create("a");
            named["c"] = GameObject::Create("c", &named["a"]->transform());
            named["b"] = GameObject::Create("b");
            named["keep"] = GameObject::Create("keep");
            DontDestroyOnLoad(named["keep"].get());
            // Each object gets a hook that does nothing until a case fills it in.
            for (auto& [name, go] : named) go->AddComponent<UnloadHook>();
        });
        world().RegisterScene(2, "two", [](World&) { GameObject::Create("two"); });
    }

public:
    // The named object must still exist, so cases call this only after scene 1 is built and before
    // it is unloaded.
    UnloadHook& hookOf(const std::string& name) { return *named[name]->GetComponent<UnloadHook>(); }
    // Joins the names of the living objects with single spaces, such as "b keep", or gives an
    // empty string if none is left.
    std::string survivors() {
        std::string out;
        for (auto& [name, go] : named)
            if (go) out += (out.empty() ? "" : " ") + name;
        return out;
    }
};
}  // namespace

// Whatever a hook destroys, creates or keeps while the scene goes, the unload
// frees each object once and leaves exactly what should stay.
TEST_F(TestUnload, HooksMayDestroyCreateOrKeepObjectsWhileTheSceneGoes) {
    struct Case {
        const char* what;
        std::function<void(TestUnload&)> arrange;
        const char* survivors;
    };
    const Case cases[] = {
        {"a root's OnDestroy destroys a later root",
         [](TestUnload& t) {
             // "a" is created before "b", so the hook removes a root that the unload has yet to
             // deal with.
             t.hookOf("a").onDestroy = [&t] { DestroyImmediate(t.named["b"].get()); };
         },
         "keep"},
        {"a root's OnDisable destroys a later root",
         [](TestUnload& t) {
             t.hookOf("a").onDisable = [&t] { DestroyImmediate(t.named["b"].get()); };
         },
         "keep"},
        {"a child's OnDestroy destroys its dying parent",
         [](TestUnload& t) {
             // The parent is already being destroyed when its child asks for it again, so this
             // must not free it a second time.
             t.hookOf("c").onDestroy = [&t] { DestroyImmediate(t.named["a"].get()); };
         },
         "keep"},
        {"a child's OnDisable destroys its own object",
         [](TestUnload& t) {
             // The object goes away in the middle of its own disable call.
             t.hookOf("c").onDisable = [&t] { DestroyImmediate(t.named["c"].get()); };
         },
         "keep"},
        {"a parent's OnDisable destroys its child",
         [](TestUnload& t) {
             t.hookOf("a").onDisable = [&t] { DestroyImmediate(t.named["c"].get()); };
         },
         "keep"},
        {"a root's OnDestroy destroys the don't-destroy root",
         [](TestUnload& t) {
             t.hookOf("b").onDestroy = [&t] { DestroyImmediate(t.named["keep"].get()); };
         },
         ""},
        {"a root's OnDestroy creates an object in the scene",
         [](TestUnload& t) {
             // The new object joins a scene that is on its way out, so it has to go as well:
             // "late" is missing from the expected survivors.
             t.hookOf("a").onDestroy = [&t] { t.named["late"] = GameObject::Create("late"); };
         },
         "keep"},
        {"a root's OnDestroy keeps a later root",
         [](TestUnload& t) {
             // "b" is spared although the unload has already begun, so the mark must count at that
             // moment and not only when the load was asked for.
             t.hookOf("a").onDestroy = [&t] { DontDestroyOnLoad(t.named["b"].get()); };
         },
         "b keep"},
        {"a parent's OnDisable moves its child under the don't-destroy root",
         [](TestUnload& t) {
             // Under its new parent the child belongs to a tree that stays, so it outlives the old
             // parent.
             t.hookOf("a").onDisable = [&t] {
                 t.named["c"]->transform().SetParent(&t.named["keep"]->transform());
             };
         },
         "c keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh world, so objects and hooks from the one before cannot affect
        // it.
        TearDown();
        SetUp();
        // Must come before scene 1 is built: its builder walks the whole map to add hooks, and an
        // empty "late" entry from an earlier case would throw there.
        named.clear();
        SceneManager::LoadScene(1);
        // Builds scene 1, since the hooks can only be set on objects that exist.
        Frame();
        c.arrange(*this);
        SceneManager::LoadScene(2);
        Frame();
        EXPECT_EQ(survivors(), c.survivors);
        EXPECT_NE(GameObject::Find("two"), nullptr);
        // What stayed can still be destroyed, each on its own.
        for (auto& [name, go] : named) {
            // For an object that has already gone, get() gives null. Names come in order, so where
            // "c" has moved under "keep" it is destroyed before its parent.
            DestroyImmediate(go.get());
            EXPECT_FALSE(go) << name;
        }
        // The one object left is "two", so the unload has left behind nothing that the map does
        // not know of.
        EXPECT_EQ(world().objectCount(), 1u);
    }
}
