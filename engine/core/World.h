#pragma once
// The one world the engine runs: it owns every object, runs the frame in a
// fixed order, keeps the clock, the scenes, the routines and the named
// resources. Engine modules (physics, rendering, input, audio) plug into the
// frame as WorldSystems.
//
// The frame: input (BeginFrame) -> Start of new components -> fixed steps for
// the scaled time that passed (FixedUpdate, then the systems' FixedStep, which
// fires trigger and collision hooks) -> Update -> routines -> LateUpdate ->
// main-thread dispatcher -> Render -> end of frame (destroys, scene loads).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Called just before an object is freed, so systems drop what they keep for it.
    virtual void OnObjectDestroyed(GameObject& object) {}
    virtual void OnComponentDestroyed(Component& component) {}
    // Called when a component is attached (before its Awake), so systems can keep
    // their own lists of the kinds they drive instead of scanning every object.
    virtual void OnComponentAdded(Component& component) {}
    virtual void OnSceneLoaded(int buildIndex) {}
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    int handle = 0;
    bool isValid() const { return buildIndex >= 0; }
};

// Objects built while a scope lives are awoken together when the outermost one
// ends, so builders can set tunables before Awake runs. Scene builders and
// resource builders run inside one automatically.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

class World {
public:
    static constexpr int kDontDestroyScene = -1;
    using SceneBuilder = std::function<void(World&)>;
    using ResourceBuilder = std::function<GameObject*()>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run; there is one at a time.
    static World& current();
    static bool exists();

    // --- the frame ---
    // Runs one frame with the fixed frame time if one is set, else the real time passed.
    void Frame();
    void Frame(float unscaledDt);
    void RunFrames(int count);
    // A fixed frame time makes a run deterministic (headless runs, tests); 0 turns it off.
    void setFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }
    float fixedFrameTime() const { return fixedFrameTime_; }
    // Longest scaled time one frame may advance (keeps a stall from running hundreds of steps).
    float maximumDeltaTime = 0.333f;

    // --- systems ---
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto sys = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sys;
        systems_.push_back(std::move(sys));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // --- scenes ---
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(sceneBuilders_.size()); }
    // The load happens at the end of this frame.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    bool isLoadPending() const { return pendingScene_.has_value(); }
    const SceneInfo& activeScene() const { return activeScene_; }
    int BuildIndexOf(std::string_view name) const;
    std::string NameOf(int buildIndex) const;
    // Runs after a scene was built (the frame it loads in).
    int AddSceneLoadedListener(std::function<void(const SceneInfo&)> fn);
    void RemoveSceneLoadedListener(int id);

    // --- objects (created with GameObject::Create, destroyed with engine::Destroy) ---
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Every live object, in creation order (inactive ones too).
    std::vector<GameObject*> AllObjects() const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (o && !o->destroyRequested() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o && !o->destroyRequested() && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    std::size_t objectCount() const { return liveObjects_; }
    // Goes up whenever an object or component is made, destroyed, switched on or
    // off, or retagged: a lookup over the whole scene (the main camera) keeps its
    // answer while this stays the same.
    std::uint64_t changeCount() const { return changeCount_; }

    // --- named resources ---
    void RegisterResource(std::string name, ResourceBuilder builder);
    bool HasResource(std::string_view name) const;
    // Builds the resource; empty (with a logged error) when the name is unknown.
    GameObject* Instantiate(std::string_view name);
    GameObject* Instantiate(std::string_view name, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);

    // --- world-wide engine state ---
    // State an engine module would otherwise keep for the whole process (the
    // render settings, the virtual input registry, the audio listener's switches):
    // made on first use and gone with the world, so a new world starts clean.
    template <class T>
    T& state() {
        return *sharedState<T>();
    }
    // Shared, for a holder that may still read it while the world goes (the
    // audio thread reads the listener's switches until the device closes).
    template <class T>
    std::shared_ptr<T> sharedState() {
        std::shared_ptr<void>& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return std::static_pointer_cast<T>(slot);
    }

    // --- app events ---
    // Focus and pause are delivered once per change (the app starts focused, not paused).
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    void SendQuit();
    // The platform warns that memory runs low (the window layer's low-memory
    // event, or the kernel's memory-pressure trigger): every listener is told,
    // on the main thread. Application::AddLowMemoryListener is the game's door.
    void SendLowMemory();
    int AddLowMemoryListener(std::function<void()> listener);
    void RemoveLowMemoryListener(int id);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- clock (read through Time::) ---
    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1, fixedDeltaTime = 0.02f;
        double time = 0, unscaledTime = 0, realTime = 0;
        double fixedAccumulator = 0;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& clock() { return clock_; }

    // Routines still running (started with Component::StartRoutine).
    std::size_t routineCount() const;

private:
    // The object model's own entry points: game code reaches them through
    // GameObject, Component, Transform and the free functions of GameObject.h.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class BuildScope;
    friend void Destroy(GameObject* object, float delay);
    friend void Destroy(Component* component, float delay);
    friend void DestroyImmediate(GameObject* object);
    friend void DontDestroyOnLoad(GameObject* object);

    // The per-frame hook lists a component can be in.
    enum class HookList { Update, FixedUpdate, LateUpdate };
    static constexpr int kHookListCount = 3;
    static constexpr HookList kHookLists[kHookListCount] = {HookList::Update, HookList::FixedUpdate,
                                                            HookList::LateUpdate};
    // Components in the order they went live. Removal leaves a hole (O(1), and
    // the order of the rest stays); holes are closed before a pass, or once they
    // are half the list.
    struct HookListState {
        std::vector<Component*> components;
        std::size_t holes = 0;
        int iterating = 0;
    };
    HookListState& hookList(HookList list) { return lists_[static_cast<int>(list)]; }

    GameObject* createObject(std::string name, Transform* parent);
    void destroy(GameObject* object, float delay);
    void destroy(Component* component, float delay);
    void destroyImmediate(GameObject* object);
    void dontDestroyOnLoad(GameObject* object);
    Component* attach(GameObject& go, std::unique_ptr<Component> c, unsigned hooks,
                      const std::function<void(Component&)>& init);
    void setActive(GameObject& go, bool active);
    void setEnabled(Component& c, bool on);
    void onParentChanged(GameObject& go);
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutinesOf(Component& owner);

    void runStarts();
    void runFixedSteps();
    void runHookList(HookList list);
    template <void (Component::*Hook)()>
    static void callEach(const std::vector<Component*>& v, std::size_t n);
    void runRoutines();
    void endOfFrame();
    void refreshActive(GameObject& go, bool parentActive);
    static bool parentIsActive(const GameObject& go);
    void activateComponents(GameObject& go);
    void deactivateComponents(GameObject& go);
    void goLive(Component& c);
    void goDead(Component& c);
    void addToList(Component& c, HookList list);
    void removeFromList(Component& c, HookList list);
    void compact(HookList list);
    void destroyNow(GameObject& go);
    void destroyComponentNow(Component& c);
    void freeObject(GameObject& go);
    void setDoomed(GameObject& go, bool doomed);
    void setSceneRecursive(GameObject& go, int scene);
    void loadPendingScene();
    void unloadScene(int handle);
    void sendToLive(const std::function<void(Component&)>& hook);

    static World* current_;
    Clock clock_;
    float fixedFrameTime_ = 0;
    double lastRealClock_ = -1;
    bool quitRequested_ = false;
    bool appHasFocus_ = true, appPaused_ = false;

    std::map<std::type_index, std::shared_ptr<void>> states_;  // outlives the systems
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; freed slots are null
    std::size_t liveObjects_ = 0;
    std::uint64_t changeCount_ = 0;
    bool objectsHaveHoles_ = false;

    HookListState lists_[kHookListCount];
    std::vector<Ref<Component>> pendingStart_;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;

    struct Timed {
        double at;
        Ref<GameObject> object;
        Ref<Component> component;
    };
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<Timed> timedDestroys_;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, SceneEntry> sceneBuilders_;
    SceneInfo activeScene_;
    int nextSceneHandle_ = 1;
    std::optional<int> pendingScene_;
    std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> sceneListeners_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::function<void()>>> lowMemoryListeners_;

    std::map<std::string, ResourceBuilder, std::less<>> resources_;

    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> built_;
};

}  // namespace engine
