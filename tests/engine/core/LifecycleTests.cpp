/*
 * Checks when the engine calls a component's hooks and what happens when those hooks disable or
 * destroy objects in the middle of a pass. Recorder writes its calls to the shared list g_calls,
 * which a test often clears after a first frame so that only later calls are compared. OrderProbe
 * writes its updates into one line of text to show the order across objects, and HookAction runs a
 * function given by the test from inside a hook. A test typically builds objects, changes a flag
 * or sends an event, and then compares the log or the world's object count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    // Set after AddComponent, it comes too late for Awake and OnEnable, which are logged as "r"
    // unless a BuildScope or an inactive object holds them back.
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
        // The list is global and would otherwise carry calls over from the test before.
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
    // Awake writes through seen, so the pointer must be set by the time Awake runs; the init
    // function and the build scope are the two ways to manage that.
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
        // Awake waits for the end of this block, so fields set after AddComponent returns are
        // still in time.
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
    // The child is active again only when its own flag and its parent's are both on, so OnEnable
    // comes here and not when the child alone was switched on.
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
    // The first frame has already run Start; going off and on again must not bring a second one.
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
    // Index of the first such entry, or the length of the list if there is none, so a missing
    // OnDisable fails the comparison.
    auto pos = [&](const std::string& s) {
        return std::find(g_calls.begin(), g_calls.end(), s) - g_calls.begin();
    };
    EXPECT_LT(pos("p:OnDisable"), pos("p:OnDestroy"));
    EXPECT_LT(pos("c:OnDisable"), pos("c:OnDestroy"));
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(TestLifecycle, DestroyingDuringUpdateIsSafe) {
    struct Killer : Component {
        // A Ref turns false once its object is destroyed, so Update does not destroy a victim that
        // is already gone.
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
    // At scale 2 a frame covers twice the game time, which holds two fixed steps where scale 1
    // holds one.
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
    // The window and the input adapter both report a change: it arrives once.
    world().SendFocus(true);  // the app starts focused
    world().SendFocus(false);
    world().SendFocus(false);
    world().SendPause(true);
    world().SendPause(true);
    world().SendPause(false);
    world().SendFocus(true);
    world().SendQuit();
    // Of the eight sends three repeat the current state, the opening focus among them, and are
    // dropped.
    EXPECT_EQ(h->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

TEST_F(TestLifecycle, AnAppEventHookMayDestroyObjectsAtOnce) {
    struct Destroyer : Component {
        std::vector<Ref<GameObject>> victims;
        void OnApplicationPause(bool) override {
            for (auto& v : victims) DestroyImmediate(v.get());
        }
    };
    struct Counter : Component {
        int* calls = nullptr;
        void OnApplicationPause(bool) override { ++*calls; }
    };
    int calls = 0;
    // first must hear the pause before second does: if second came earlier it would count as well
    // and calls would be 2.
    GameObject* first = GameObject::Create("first");
    auto* destroyer = first->AddComponent<Destroyer>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Counter>()->calls = &calls;
    GameObject* third = GameObject::Create("third");
    third->AddComponent<Counter>()->calls = &calls;
    destroyer->victims = {second, first};
    world().SendPause(true);
    EXPECT_EQ(calls, 1) << "only the object that stayed hears it";
    EXPECT_EQ(world().objectCount(), 1u);
}

// ---------------------------------------------------------------- hook order

namespace {
// Names its Update into a shared order line ("0 2 4").
class OrderProbe : public Component {
public:
    // Points at the fixture's line, shared by the probes. It must be set before the first Update,
    // which uses it unchecked.
    std::string* line = nullptr;
    std::string id;
    std::function<void()> duringUpdate;
    void Update() override {
        if (!line->empty()) *line += ' ';
        *line += id;
        // Runs after the id is written, so a probe is listed in the pass even when its function
        // changes the update list.
        if (duringUpdate) duringUpdate();
    }
};

class TestHookOrder : public testing_support::TestWorld {
protected:
    std::string line;
    std::vector<GameObject*> objects;
    std::vector<OrderProbe*> probes;

    // Ids match the indices in objects and probes, which holds only if both are empty before the
    // call. The frame at the end gives the probes their first update, and what it writes is
    // cleared by UpdateOrder.
    void Spawn(int count) {
        for (int i = 0; i < count; ++i) {
            objects.push_back(GameObject::Create("p" + std::to_string(i)));
            probes.push_back(objects.back()->AddComponent<OrderProbe>([&, i](OrderProbe& p) {
                p.line = &line;
                p.id = std::to_string(i);
            }));
        }
        Frame();
    }
    // "disable 1", "enable 1", "destroy 1", "deactivate 1", "activate 1".
    void Apply(const std::string& op) {
        // "disable 1" splits at index 7 into the verb and the number 1, an index into objects and
        // probes. A destroyed index must not be named again, as its pointers stay in the vectors.
        auto space = op.find(' ');
        std::string verb = op.substr(0, space);
        int i = std::stoi(op.substr(space + 1));
        if (verb == "disable")
            probes[i]->setEnabled(false);
        else if (verb == "enable")
            probes[i]->setEnabled(true);
        else if (verb == "deactivate")
            objects[i]->SetActive(false);
        else if (verb == "activate")
            objects[i]->SetActive(true);
        else if (verb == "destroy")
            DestroyImmediate(objects[i]);
        else
            FAIL() << "unknown op " << op;
    }
    // Returns the ids in the order of one frame's updates; without the clear, the line would go on
    // from earlier frames.
    std::string UpdateOrder() {
        line.clear();
        Frame();
        return line;
    }
};
}  // namespace

// Components update in the order they went live; leaving the list never
// reorders the others, and coming back puts a component at the end.
TEST_F(TestHookOrder, LeavingTheUpdateListKeepsTheOthersInOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> ops;
        const char* want;
    };
    // Each case starts from 0 1 2 3 4 5. In the sixth, 0, 1, 2 and 4 leave, so 3 and 5 keep their
    // order, then 0 and 1 return behind them: 3 5 0 1.
    const Case cases[] = {
        {"middle ones leave", {"disable 1", "disable 3"}, "0 2 4 5"},
        {"last then first leave", {"destroy 5", "destroy 0"}, "1 2 3 4"},
        {"a returning one goes last", {"disable 1", "enable 1"}, "0 2 3 4 5 1"},
        {"deactivated objects leave", {"deactivate 2", "deactivate 0"}, "1 3 4 5"},
        {"most leave, then one more",
         {"disable 0", "disable 1", "disable 2", "disable 4", "disable 5"},
         "3"},
        {"most leave, then one returns",
         {"disable 0", "deactivate 1", "destroy 2", "disable 4", "enable 0", "activate 1"},
         "3 5 0 1"},
        {"all leave and come back in a new order",
         {"disable 0", "disable 1", "disable 2", "disable 3", "disable 4", "disable 5", "enable 4",
          "enable 1", "enable 5"},
         "4 1 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world. The pointers in objects and probes belong to the old one,
        // and Spawn appends, so both are emptied before it runs.
        TearDown();
        SetUp();
        objects.clear();
        probes.clear();
        Spawn(6);
        for (const std::string& op : c.ops) Apply(op);
        EXPECT_EQ(UpdateOrder(), c.want);
        EXPECT_EQ(UpdateOrder(), c.want) << "the second frame keeps the order";
    }
}

TEST_F(TestHookOrder, LeavingDuringThePassSkipsOnlyThoseNotYetRun) {
    Spawn(5);
    // 2 disables 0 (already ran) and 3 (not yet), destroys 4 and brings 1 back after leaving.
    probes[2]->duringUpdate = [this] {
        probes[0]->setEnabled(false);
        probes[3]->setEnabled(false);
        DestroyImmediate(objects[4]);
        // 1 has had its turn, so coming back at the end of the list must not give it a second one
        // in this pass.
        probes[1]->setEnabled(false);
        probes[1]->setEnabled(true);
        probes[2]->duringUpdate = nullptr;
    };
    EXPECT_EQ(UpdateOrder(), "0 1 2");
    EXPECT_EQ(UpdateOrder(), "2 1");
    probes[0]->setEnabled(true);
    EXPECT_EQ(UpdateOrder(), "2 1 0");
}

// ---------------------------------------------------------------- destroy from hooks

namespace {
// Runs a given function once from inside a hook. std::exchange empties the member first and the
// call is made on a temporary, so the function outlives the component if it destroys it.
class HookAction : public Component {
public:
    std::function<void()> onAwake, onEnable, onDisable;
    void Awake() override {
        if (onAwake) std::exchange(onAwake, nullptr)();
    }
    void OnEnable() override {
        if (onEnable) std::exchange(onEnable, nullptr)();
    }
    void OnDisable() override {
        if (onDisable) std::exchange(onDisable, nullptr)();
    }
};
}  // namespace

// A hook run by a change of the active flag may destroy at once the object it
// is on, or its parent or child; the change then stops where the object went.
TEST_F(TestLifecycle, ActivationHooksMayDestroyObjectsAtOnce) {
    // arrange puts the destroying function into one of the two components; parentStays and
    // childStays tell which objects are left after SetActive returns. A parent takes its child
    // with it, so no case keeps the child alone.
    struct Case {
        const char* what;
        bool activate;  // else deactivate
        std::function<void(HookAction& parentHook, HookAction& childHook, GameObject& parent,
                           GameObject& child)>
            arrange;
        bool parentStays, childStays;
    };
    const Case cases[] = {
        {"a child's OnDisable destroys its own object", false,
         [](HookAction&, HookAction& ch, GameObject&, GameObject& c) {
             ch.onDisable = [&c] { DestroyImmediate(&c); };
         },
         true, false},
        {"a child's OnDisable destroys its parent", false,
         [](HookAction&, HookAction& ch, GameObject& p, GameObject&) {
             ch.onDisable = [&p] { DestroyImmediate(&p); };
         },
         false, false},
        {"a parent's OnDisable destroys its child", false,
         [](HookAction& ph, HookAction&, GameObject&, GameObject& c) {
             ph.onDisable = [&c] { DestroyImmediate(&c); };
         },
         true, false},
        {"a parent's OnDisable destroys its own object", false,
         [](HookAction& ph, HookAction&, GameObject& p, GameObject&) {
             ph.onDisable = [&p] { DestroyImmediate(&p); };
         },
         false, false},
        {"a child's OnEnable destroys its parent", true,
         [](HookAction&, HookAction& ch, GameObject& p, GameObject&) {
             ch.onEnable = [&p] { DestroyImmediate(&p); };
         },
         false, false},
        {"a parent's Awake destroys its own object", true,
         [](HookAction& ph, HookAction&, GameObject& p, GameObject&) {
             ph.onAwake = [&p] { DestroyImmediate(&p); };
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("p");
        GameObject* child = GameObject::Create("c", &parent->transform());
        // Inactive before the components are added, so Awake and OnEnable wait for the SetActive
        // below and find the functions that arrange sets.
        if (c.activate) parent->SetActive(false);
        auto* ph = parent->AddComponent<HookAction>();
        auto* ch = child->AddComponent<HookAction>();
        // The raw pointers may dangle after the change, so the result is read from Refs, which
        // turn false when their object is destroyed.
        Ref<GameObject> p = parent, k = child;
        c.arrange(*ph, *ch, *parent, *child);
        parent->SetActive(c.activate);
        EXPECT_EQ(bool(p), c.parentStays);
        EXPECT_EQ(bool(k), c.childStays);
        Frame();
        // Clears away a parent that stayed, so the next case, in the same world, starts with no
        // objects.
        DestroyImmediate(p.get());
        EXPECT_EQ(world().objectCount(), 0u);
    }
}
