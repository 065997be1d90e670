#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ":Awake"); }
    void OnEnable() override { g_calls.push_back(id + ":OnEnable"); }
    void Start() override { g_calls.push_back(id + ":Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ":FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ":Update"); }
    void LateUpdate() override { g_calls.push_back(id + ":LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ":OnDestroy"); }
};

class TestLifecycle : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_calls.clear();
    }
};
}  // namespace

TEST_F(TestLifecycle, HooksRunInFrameOrder) {
    GameObject::Create("o")->AddComponent<Recorder>();
    Frame();
    std::vector<std::string> want = {"r:Awake",       "r:OnEnable", "r:Start",
                                     "r:FixedUpdate", "r:Update",   "r:LateUpdate"};
    EXPECT_EQ(g_calls, want);
}

TEST_F(TestLifecycle, InitRunsBeforeAwakeAndBuildScopesDeferAwake) {
    std::string seenInAwake;
    struct Tunable : Component {
        std::string* seen = nullptr;
        std::string label = "default";
        void Awake() override { *seen = label; }
    };
    GameObject::Create("a")->AddComponent<Tunable>([&](Tunable& t) {
        t.seen = &seenInAwake;
        t.label = "from init";
    });
    EXPECT_EQ(seenInAwake, "from init");
    {
        BuildScope scope;
        auto* t = GameObject::Create("b")->AddComponent<Tunable>();
        t->seen = &seenInAwake;
        t->label = "set after AddComponent";
    }
    EXPECT_EQ(seenInAwake, "set after AddComponent");
}

TEST_F(TestLifecycle, DeactivatingAParentDisablesChildrenOncePerChange) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>()->id = "c";
    Frame();
    g_calls.clear();
    parent->SetActive(false);
    parent->SetActive(false);
    child->SetActive(false);  // already inactive in the hierarchy: no second OnDisable
    EXPECT_EQ(g_calls, std::vector<std::string>{"c:OnDisable"});
    Frame();
    EXPECT_EQ(g_calls.size(), 1u) << "no updates while inactive";
    child->SetActive(true);
    EXPECT_EQ(g_calls.size(), 1u) << "parent still inactive";
    parent->SetActive(true);
    EXPECT_EQ(g_calls.back(), "c:OnEnable");
}

TEST_F(TestLifecycle, ComponentsOnInactiveObjectsAwakeWhenActivated) {
    GameObject* go = GameObject::Create("o");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(TestLifecycle, DisablingAComponentStopsItsUpdatesAndStartRunsOnce) {
    auto* r = GameObject::Create("o")->AddComponent<Recorder>();
    Frame();
    r->setEnabled(false);
    r->setEnabled(true);
    g_calls.clear();
    Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r:Start"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r:Update"), 1);
}

TEST_F(TestLifecycle, DestroyCallsDisableThenDestroyForTheWholeTree) {
    GameObject* parent = GameObject::Create("p");
    parent->AddComponent<Recorder>()->id = "p";
    GameObject::Create("c", &parent->transform())->AddComponent<Recorder>()->id = "c";
    Frame();
    g_calls.clear();
    Destroy(parent);
    Frame();
    auto pos = [&](const std::string& s) {
        return std::find(g_calls.begin(), g_calls.end(), s) - g_calls.begin();
    };
    EXPECT_LT(pos("p:OnDisable"), pos("p:OnDestroy"));
    EXPECT_LT(pos("c:OnDisable"), pos("c:OnDestroy"));
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(TestLifecycle, DestroyingDuringUpdateIsSafe) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            if (victim) engine::Destroy(victim.get());
            engine::Destroy(&gameObject());
        }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>();
    a->AddComponent<Killer>()->victim = b;
    RunFrames(3);
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(TestLifecycle, TimeScaleZeroStopsFixedStepsButNotUpdates) {
    GameObject::Create("o")->AddComponent<Recorder>();
    Frame();
    Time::setTimeScale(0);
    g_calls.clear();
    RunFrames(5);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r:FixedUpdate"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r:Update"), 5);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
    Time::setTimeScale(2);
    g_calls.clear();
    Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r:FixedUpdate"), 2);
}

TEST_F(TestLifecycle, FocusPauseAndQuitReachLiveComponents) {
    struct AppHooks : Component {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* h = GameObject::Create("o")->AddComponent<AppHooks>();
    world().SendFocus(false);
    world().SendPause(true);
    world().SendPause(false);
    world().SendQuit();
    EXPECT_EQ(h->seen, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
}
