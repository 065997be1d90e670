/*
 * Drives the running world frame by frame and carries objects and components from creation to
 * release. A component is awoken when its object becomes active, goes live while it is also
 * enabled, and gets its Start from a queue before any per-frame hook reaches it. Ordinary destroy
 * requests wait in queues that endOfFrame empties before it performs a pending scene load. User
 * hooks can create, destroy or reparent objects in the middle of nearly any step, so loops here
 * work by index, by handle or under a life token, and removed entries stay as null holes until
 * they can be closed.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

// Set by the constructor and cleared last in the destructor, so current() still works in hooks and
// system destructors during teardown.
World* World::current_ = nullptr;

namespace {
double steadySeconds() {
    using namespace std::chrono;
    // A steady clock never goes back, and only differences between two readings are used, so its
    // arbitrary starting point does not matter.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// The hook bit that puts a component into each list, in HookList order.
constexpr unsigned kListBits[] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
}  // namespace

BuildScope::BuildScope() {
    World::current().beginBuild();
}
BuildScope::~BuildScope() {
    // When this closes the outermost scope, Awake and OnEnable run inside this destructor.
    // Destructors are noexcept by default, so an exception escaping those hooks ends the program.
    World::current().endBuild();
}

World::World() {
    // Thrown before current_ is touched, so a failed second world leaves the running one in place.
    if (current_) throw std::logic_error("World: only one world can run at a time");
    current_ = this;
    MainThread::MarkCurrentAsMain();
}

World::~World() {
    // Free everything; hooks still run so components can let go of what they hold.
    // By index: an OnDestroy may still create objects, which must not move the list under us.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get(); o && !o->transform().parent()) destroyNow(*o);
    // Destroying the objects only marked their routines as stopped; the coroutine frames still
    // exist and have to be destroyed by hand.
    for (auto& r : routines_)
        if (r->root) r->root.destroy();
    routines_.clear();
    // Objects go before the systems because freeObject calls OnObjectDestroyed on every system.
    objects_.clear();
    // Last added first, each out of the list before it goes: a system's destructor
    // may look up the systems it was added after (the UI lets go of the renderer's
    // overlay), and must never find one that is half destroyed.
    while (!systems_.empty()) {
        std::unique_ptr<WorldSystem> last = std::move(systems_.back());
        systems_.pop_back();
        last.reset();
    }
    current_ = nullptr;
}

World& World::current() {
    if (!current_) throw std::logic_error("World: no world is running");
    return *current_;
}

bool World::exists() {
    return current_ != nullptr;
}

// ---------------------------------------------------------------- the frame

void World::Frame() {
    if (fixedFrameTime_ > 0) return Frame(fixedFrameTime_);
    double now = steadySeconds();
    // A negative last reading marks the first measured frame, which has nothing to subtract from
    // and is taken as 1/60 s.
    float dt = lastRealClock_ < 0 ? 1.0f / 60.0f : static_cast<float>(now - lastRealClock_);
    lastRealClock_ = now;
    Frame(dt);
}

void World::Frame(float unscaledDt) {
    unscaledDt = std::max(0.0f, unscaledDt);
    clock_.frameCount++;
    clock_.unscaledDeltaTime = unscaledDt;
    // The cap applies before the scale, and only to scaled time. A stall of 2 s at timeScale 0.5
    // gives deltaTime 0.333 * 0.5 = 0.1665, while unscaledTime and realTime still advance by 2.
    clock_.deltaTime = std::min(unscaledDt, maximumDeltaTime) * clock_.timeScale;
    clock_.unscaledTime += unscaledDt;
    clock_.time += clock_.deltaTime;
    clock_.realTime += unscaledDt;

    for (auto& s : systems_) s->BeginFrame();
    runStarts();
    runFixedSteps();
    // The fixed steps may have made new components live; this second pass gives them their Start
    // before this frame's Update.
    runStarts();
    runHookList(HookList::Update);
    runRoutines();
    for (auto& s : systems_) s->AfterUpdate();
    runHookList(HookList::LateUpdate);
    MainThread::Drain();
    for (auto& s : systems_) s->Render();
    endOfFrame();
}

void World::RunFrames(int count) {
    // The quit flag is read between frames, so a frame in which quit is requested still runs to
    // its end.
    for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

void World::runStarts() {
    // Start may create components that need a Start of their own in the same pass.
    while (!pendingStart_.empty()) {
        // The batch is moved out because a Start can make goLive append to pendingStart_, which
        // would disturb a loop running over it.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            // A component switched off before its Start is dropped here and queued again by goLive
            // when it comes back. Off and on again before this pass queues it twice, and started_
            // lets only the first entry through.
            if (!c || c->started_ || !c->live_ || c->destroyRequested()) continue;
            // Set before the call, so a component that disables and re-enables itself inside Start
            // is not queued for another one.
            c->started_ = true;
            c->Start();
        }
    }
}

void World::runFixedSteps() {
    float step = clock_.fixedDeltaTime;
    // A step of zero would never drain the accumulator and the loop below would not end. While
    // time is stopped the leftover is kept for later.
    if (step <= 0 || clock_.timeScale <= 0) return;
    clock_.fixedAccumulator += clock_.deltaTime;
    // A little slack so float drift does not skip a step at 50 frames a second.
    while (clock_.fixedAccumulator >= step - 1e-6) {
        // The remainder carries over to the next frame: with a step of 0.02 and a deltaTime of
        // 0.05, two steps run and about 0.01 stays. With the default cap, step and time scale, a
        // frame runs at most 17 steps.
        clock_.fixedAccumulator -= step;
        clock_.inFixedStep = true;
        runHookList(HookList::FixedUpdate);
        for (auto& s : systems_) s->FixedStep(step);
        clock_.inFixedStep = false;
    }
}

// One pass over a hook list; the hook is a template argument so the loop holds
// a plain virtual call and nothing else.
template <void (Component::*Hook)()>
void World::callEach(const std::vector<Component*>& v, std::size_t n) {
    // The vector is indexed anew each time because a hook may add components and make it
    // reallocate. Removal during a pass only nulls entries, so the list cannot shrink below n.
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = v[i]; c && c->started_) (c->*Hook)();
}

void World::runHookList(HookList list) {
    HookListState& state = hookList(list);
    // Only an outermost pass may close holes; compacting under a running loop would shift entries
    // it has yet to visit.
    if (state.holes > 0 && state.iterating == 0) compact(list);
    // Makes removeFromList leave holes instead of shortening the list. It is a count rather than a
    // flag, so a nested pass ending does not lift the guard of the outer one.
    ++state.iterating;
    // Components added during the pass wait for the next one (size taken up front).
    const std::size_t n = state.components.size();
    switch (list) {
        case HookList::Update:
            callEach<&Component::Update>(state.components, n);
            break;
        case HookList::FixedUpdate:
            callEach<&Component::FixedUpdate>(state.components, n);
            break;
        case HookList::LateUpdate:
            callEach<&Component::LateUpdate>(state.components, n);
            break;
    }
    --state.iterating;
}

void World::compact(HookList list) {
    HookListState& state = hookList(list);
    const int slot = static_cast<int>(list);
    auto& v = state.components;
    std::size_t w = 0;
    for (Component* c : v)
        if (c) {
            // The stored index has to follow the move, since removeFromList trusts it. For [A,
            // null, B], B moves from slot 2 to slot 1 and the order is kept.
            c->listIndex_[slot] = static_cast<int>(w);
            v[w++] = c;
        }
    v.resize(w);
    state.holes = 0;
}

void World::runRoutines() {
    // Read once, so all timed waits in this pass are judged against the same moment.
    const double now = clock_.time, real = clock_.realTime;
    // Routines started by a routine are appended beyond n and are not visited in this pass.
    // Nothing is erased until the loop is over, so the indices hold.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Points at the state itself, which stays put when routines_ reallocates because the
        // resumed body started another routine.
        RoutineState* r = routines_[i].get();
        if (r->stopped || r->resumedFrame == clock_.frameCount) continue;
        bool ready = false;
        switch (r->wait.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
                ready = true;
                break;
            case RoutineWait::Kind::ScaledUntil:
                // The slack absorbs rounding from summing frame times, so a wait that ends exactly
                // on this frame is not put off to the next.
                ready = now >= r->wait.until - 1e-5;
                break;
            case RoutineWait::Kind::RealUntil:
                ready = real >= r->wait.until - 1e-5;
                break;
            case RoutineWait::Kind::Predicate:
                ready = r->wait.predicate();
                break;
        }
        if (!ready) continue;
        // Cleared before resuming, because the body sets its next wait while it runs; clearing
        // afterwards would wipe that out.
        r->wait = {};
        r->resumedFrame = clock_.frameCount;
        r->leaf.resume();
        // Execution continues at the leaf, but the routine is over only when its root is done.
        if (r->root.done()) r->stopped = true;
    }
    // Frames of stopped routines are destroyed here, after the loop, because a routine may stop
    // itself or destroy its owner while running, and a coroutine that is not suspended must not be
    // destroyed.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) {
        if (!r->stopped) return false;
        if (r->root) r->root.destroy();
        return true;
    });
}

void World::endOfFrame() {
    for (auto& s : systems_) s->EndFrame();
    // Timed destroys that are due join this frame's destroys (one pass, so many
    // falling due together cost no more than one each).
    std::erase_if(timedDestroys_, [this](const Timed& t) {
        if (clock_.time < t.at - 1e-5) return false;
        if (auto* o = t.object.get()) destroyQueue_.push_back(o);
        if (auto* c = t.component.get()) destroyComponentQueue_.push_back(c);
        return true;
    });
    // An OnDestroy may request more destroys. Each round takes both queues away and the loop
    // repeats until none are left, so such chains finish within the same frame.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& c : comps)
            if (c) destroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : objs)
            if (o) destroyNow(*o);
    }
    if (objectsHaveHoles_) {
        std::size_t w = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]) {
                // worldIndex_ must match the slot, as freeObject uses it to find the owning
                // pointer. Until the first hole is met w equals i and the slot is moved onto
                // itself, which unique_ptr permits.
                objects_[i]->worldIndex_ = static_cast<int>(w);
                objects_[w++] = std::move(objects_[i]);
            }
        objects_.resize(w);
        objectsHaveHoles_ = false;
    }
    // Comes last, so this frame's destroys are finished before the old scene is unloaded and the
    // new one built.
    loadPendingScene();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its earlier name and builder.
    sceneBuilders_[buildIndex] = {std::move(name), std::move(builder)};
}

int World::BuildIndexOf(std::string_view name) const {
    // The map is ordered by build index, so if two scenes share a name the lower index is found.
    for (auto& [index, entry] : sceneBuilders_)
        if (entry.name == name) return index;
    return -1;
}

std::string World::NameOf(int buildIndex) const {
    auto it = sceneBuilders_.find(buildIndex);
    return it == sceneBuilders_.end() ? std::string() : it->second.name;
}

bool World::LoadScene(int buildIndex) {
    if (!sceneBuilders_.count(buildIndex)) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build settings");
        return false;
    }
    // Only notes the request. A later valid request in the same frame replaces it, while a failed
    // one leaves it standing.
    pendingScene_ = buildIndex;
    return true;
}

bool World::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not in the build settings");
        return false;
    }
    return LoadScene(index);
}

int World::AddSceneLoadedListener(std::function<void(const SceneInfo&)> fn) {
    // The counter is shared with the low-memory listeners, so an id is never handed out in both
    // lists.
    int id = nextListenerId_++;
    sceneListeners_.emplace_back(id, std::move(fn));
    return id;
}

void World::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneListeners_, [id](auto& p) { return p.first == id; });
}

void World::loadPendingScene() {
    if (!pendingScene_) return;
    int index = *pendingScene_;
    // Cleared first, so a LoadScene called from an OnDestroy, a builder or a listener below
    // survives as a new request for the end of the next frame.
    pendingScene_.reset();
    // Goes by handle, not build index, so reloading the same scene still tells old objects from
    // new. Before the first load the handle is 0, and objects created by then carry it and are
    // unloaded too.
    unloadScene(activeScene_.handle);
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineState>& r) {
                                       if (!r->stopped) return false;
                                       if (r->root) r->root.destroy();
                                       return true;
                                   }),
                    routines_.end());

    auto& entry = sceneBuilders_.at(index);
    // The new handle must be in place before the builder runs, because createObject stamps it on
    // each object.
    activeScene_ = {index, entry.name, nextSceneHandle_++};
    {
        // The scope closes before the systems and listeners are told, so Awake and OnEnable have
        // run for the active objects by then. Start waits for the next frame.
        BuildScope scope;
        if (entry.builder) entry.builder(*this);
    }
    for (auto& s : systems_) s->OnSceneLoaded(index);
    // Iterates a copy, so a listener may add or remove listeners. One removed during this pass is
    // still called, and one added waits for the next load.
    auto listeners = sceneListeners_;
    for (auto& [id, fn] : listeners) fn(activeScene_);
}

// Every root of the scene goes; the don't-destroy set stays. Roots are held by
// handle and checked again before each goes: an OnDestroy may destroy other
// roots, move one to the don't-destroy set or reparent it. Objects its hooks
// create in the scene go in a further pass.
void World::unloadScene(int handle) {
    constexpr int kMaxPasses = 8;
    for (int pass = 0;; ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (auto& o : objects_)
            if (o && o->scene_ == handle && !o->transform().parent()) roots.emplace_back(o.get());
        if (roots.empty()) return;
        // Eight passes may destroy roots; if the check after them still finds some, they are left
        // alive, so hooks that keep spawning objects cannot hang the load.
        if (pass == kMaxPasses) {
            Debug::LogError("Scene unload: OnDestroy hooks keep creating objects; " +
                            std::to_string(roots.size()) + " left in the old scene");
            return;
        }
        for (auto& root : roots)
            if (GameObject* r = root.get(); r && r->scene_ == handle && !r->transform().parent())
                destroyNow(*r);
    }
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    raw->worldIndex_ = static_cast<int>(objects_.size());
    raw->scene_ = activeScene_.handle;
    objects_.push_back(std::move(go));
    ++liveObjects_;
    ++changeCount_;
    // Linked by hand, since a fresh object has no components or children that would need hooks. It
    // takes the parent's scene, so a child made under a don't-destroy object survives loads as
    // well.
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->scene_ = parent->gameObject().scene_;
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    // Remembered by handle for endBuild, which settles the active flags and wakes the components
    // when the outermost scope closes.
    if (buildDepth_ > 0) built_.push_back(raw);
    return raw;
}

GameObject* World::Find(std::string_view name) const {
    size_t slash = name.find('/');
    // A path is anchored at a root: "Ship/Gun" looks for "Gun" below each active root named "Ship"
    // and goes on to the next such root when one has no active match.
    if (slash != std::string_view::npos) {
        std::string_view rootName = name.substr(0, slash);
        for (auto& o : objects_)
            if (o && !o->destroyRequested() && !o->transform().parent() && o->name() == rootName &&
                o->activeInHierarchy())
                if (Transform* t = o->transform().Find(name.substr(slash + 1)))
                    if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        return nullptr;
    }
    // A plain name matches at any depth, and the earliest created active object wins.
    for (auto& o : objects_)
        if (o && !o->destroyRequested() && o->activeInHierarchy() && o->name() == name)
            return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->destroyRequested() && o->activeInHierarchy() && o->tag() == tag)
            return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyRequested() && o->activeInHierarchy() && o->tag() == tag)
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyRequested()) out.push_back(o.get());
    return out;
}

void World::destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // The due time is on the scaled clock: a delay of 2 asked at time 10 falls due at 12, and
        // does not come closer while timeScale is 0. The object is not flagged meanwhile, so
        // lookups still find it.
        timedDestroys_.push_back({clock_.time + delay, object, nullptr});
        return;
    }
    if (object->destroyRequested_) return;
    // Hides the object from lookups at once, while the object itself and its OnDestroy last until
    // the queue is handled. The flag also keeps repeated requests out of the queue.
    object->destroyRequested_ = true;
    ++changeCount_;
    destroyQueue_.push_back(object);
}

void World::destroy(Component* component, float delay) {
    if (!component) return;
    if (delay > 0) {
        timedDestroys_.push_back({clock_.time + delay, nullptr, component});
        return;
    }
    if (component->destroyRequested_) return;
    // Stops a pending Awake or Start from running on a component that is about to go.
    component->destroyRequested_ = true;
    ++changeCount_;
    destroyComponentQueue_.push_back(component);
}

void World::destroyImmediate(GameObject* object) {
    if (object) destroyNow(*object);
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform().parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + object->name());
        return;
    }
    // The whole subtree is moved, since each object carries its own scene number. unloadScene
    // never matches this one, because scene handles count up from 0.
    setSceneRecursive(*object, kDontDestroyScene);
}

void World::setSceneRecursive(GameObject& go, int scene) {
    go.scene_ = scene;
    for (Transform* c : go.transform().children()) setSceneRecursive(c->gameObject(), scene);
}

void World::onParentChanged(GameObject& go) {
    // A hook took it out of a tree that is being destroyed: it stays.
    if (go.doomed_ && !go.freeing_) {
        Transform* p = go.transform().parent();
        if (!p || !p->gameObject().doomed_) setDoomed(go, false);
    }
    // A child follows its new parent's scene; an object that becomes a root keeps the scene it
    // had.
    if (Transform* p = go.transform().parent()) setSceneRecursive(go, p->gameObject().scene_);
    refreshActive(go, parentIsActive(go));
}

bool World::parentIsActive(const GameObject& go) {
    const Transform* p = go.transform().parent();
    return p ? p->gameObject().activeInHierarchy_ : true;
}

void World::destroyNow(GameObject& go) {
    // Already gone, or going further up the stack (a hook destroying its own
    // object, or one of a tree that is mid-destroy).
    if (!*go.lifeToken() || go.doomed_ || go.freeing_) return;
    go.destroyRequested_ = true;
    ++changeCount_;
    // Marked before any hook runs, so a hook that destroys this object or one below it returns
    // early from destroyNow instead of freeing it twice.
    setDoomed(go, true);
    // Disable the whole subtree first, then tell every component it is going.
    if (go.activeInHierarchy_) {
        // Turning off its own switch makes the result inactive whatever the parent says, so
        // OnDisable reaches the subtree before any OnDestroy.
        go.activeSelf_ = false;
        refreshActive(go, parentIsActive(go));
    }
    freeObject(go);
}

void World::setDoomed(GameObject& go, bool doomed) {
    go.doomed_ = doomed;
    for (Transform* c : go.transform_.children_) setDoomed(c->gameObject(), doomed);
}

void World::freeObject(GameObject& go) {
    // From here on, onParentChanged no longer lifts the doomed mark, so reparenting cannot rescue
    // the object.
    go.freeing_ = true;
    ++changeCount_;
    // Children first, so a child's OnDestroy still sees its parent.
    while (!go.transform_.children_.empty()) {
        // Freeing a child detaches it from this list, which is what brings the loop to an end. The
        // children go last to first.
        Transform* child = go.transform_.children_.back();
        freeObject(child->gameObject());
    }
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        stopRoutinesOf(c);
        c.destroyRequested_ = true;
        // A component that was never awoken gets no OnDestroy. The index loop allows for hooks
        // that add components.
        if (c.awoken_) c.OnDestroy();
    }
    // The systems are told while the object and its components are still whole, so they can look
    // up what they hold for it.
    for (auto& s : systems_) s->OnObjectDestroyed(go);
    go.transform_.detachFromParent();
    for (auto& c : go.components_) {
        // The hook lists hold raw pointers, so each entry must be gone before the component's
        // memory is.
        for (HookList l : kHookLists) removeFromList(*c, l);
        c->markDead();
    }
    go.markDead();
    int idx = go.worldIndex_;
    --liveObjects_;
    objectsHaveHoles_ = true;
    // This frees the object, so go must not be used afterwards. The slot stays null, keeping other
    // indices valid until endOfFrame closes the gaps.
    objects_[idx].reset();
}

void World::destroyComponentNow(Component& c) {
    GameObject& go = *c.owner_;
    // A live component gets its OnDisable before its OnDestroy.
    if (c.live_) goDead(c);
    stopRoutinesOf(c);
    if (c.awoken_) c.OnDestroy();
    for (auto& s : systems_) s->OnComponentDestroyed(c);
    // goDead already did this, but OnDisable or OnDestroy may have enabled the component again and
    // put it back.
    for (HookList l : kHookLists) removeFromList(c, l);
    // Searched for only now, as the hooks above may have changed the component list.
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it != go.components_.end()) {
        c.markDead();
        go.components_.erase(it);
    }
}

// ---------------------------------------------------------------- activation

Component* World::attach(GameObject& go, std::unique_ptr<Component> c, unsigned hooks,
                         const std::function<void(Component&)>& init) {
    Component* raw = c.get();
    raw->owner_ = &go;
    raw->hooks_ = hooks;
    go.components_.push_back(std::move(c));
    ++changeCount_;
    for (auto& system : systems_) system->OnComponentAdded(*raw);
    // Runs before Awake, so values set by the caller are in place when Awake reads them.
    if (init) init(*raw);
    if (buildDepth_ > 0 || !go.activeInHierarchy_) return raw;  // awoken on activation
    raw->awoken_ = true;
    raw->Awake();
    // Everything is tested again because Awake may have disabled the component, deactivated its
    // object or requested its destruction.
    if (raw->enabled_ && go.activeInHierarchy_ && !raw->destroyRequested_) goLive(*raw);
    return raw;
}

void World::setActive(GameObject& go, bool active) {
    // Compares the object's own switch, not the effective state. Under an inactive parent the
    // switch still changes, but no hooks run until the parent becomes active.
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    refreshActive(go, parentIsActive(go));
}

void World::setEnabled(Component& c, bool on) {
    if (c.enabled_ == on) return;
    c.enabled_ = on;
    ++changeCount_;
    // Only the flag is stored here; activateComponents reads it once the object becomes active.
    if (!c.awoken_ || !c.owner_->activeInHierarchy_) return;
    if (on)
        goLive(c);
    else if (c.live_)
        goDead(c);
}

void World::refreshActive(GameObject& go, bool parentActive) {
    // Hooks run from here (Awake, OnEnable, OnDisable) may destroy this object or
    // its children at once: hold the life token and the children by handle.
    const std::shared_ptr<bool> alive = go.lifeToken();
    bool now = parentActive && go.activeSelf_;
    if (now != go.activeInHierarchy_) {
        go.activeInHierarchy_ = now;
        ++changeCount_;
        // During a build the flags change without running hooks; endBuild calls the wake-up later.
        bool building = buildDepth_ > 0;
        if (!building) {
            if (now)
                activateComponents(go);
            else
                deactivateComponents(go);
        }
        // A hook may have freed the object, and go must not be touched after that.
        if (!*alive) return;
    }
    // Children are visited even when this object did not change, in case they
    // were created inside a build and still need their flags set.
    std::vector<Ref<GameObject>> children;
    children.reserve(go.transform_.children_.size());
    for (Transform* c : go.transform_.children_) children.emplace_back(&c->gameObject());
    // A child that a hook destroyed or moved to another parent is skipped; onParentChanged
    // refreshes a moved one.
    for (auto& child : children)
        if (GameObject* c = child.get(); c && c->transform_.parent_ == &go.transform_)
            refreshActive(*c, go.activeInHierarchy_);
}

void World::activateComponents(GameObject& go) {
    const std::shared_ptr<bool> alive = go.lifeToken();
    // Index loop: Awake and OnEnable may add components to this object.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->destroyRequested_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!*alive || !go.activeInHierarchy_) return;  // Awake destroyed or deactivated it
        }
        // Also serves components awoken earlier that are becoming active again. The live_ test
        // prevents a second OnEnable when a hook has already made the component live.
        if (c->enabled_ && !c->live_ && go.activeInHierarchy_) goLive(*c);
        if (!*alive) return;
    }
}

void World::deactivateComponents(GameObject& go) {
    const std::shared_ptr<bool> alive = go.lifeToken();
    // The life token is checked before the list is read, because an OnDisable may free the object.
    for (std::size_t i = 0; *alive && i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        // Routines end when the object is deactivated. Disabling just the component goes through
        // goDead alone and leaves them running.
        stopRoutinesOf(*c);
        if (c->live_) goDead(*c);
    }
}

void World::goLive(Component& c) {
    // State and lists are complete before OnEnable runs, so a component that disables itself there
    // is taken out again properly by goDead.
    c.live_ = true;
    for (HookList l : kHookLists)
        if (c.hooks_ & kListBits[static_cast<int>(l)]) addToList(c, l);
    // Start happens once per component, so going live again after it has run queues nothing.
    if (!c.started_) pendingStart_.push_back(&c);
    c.OnEnable();
}

void World::goDead(Component& c) {
    c.live_ = false;
    for (HookList l : kHookLists) removeFromList(c, l);
    c.OnDisable();
}

void World::addToList(Component& c, HookList list) {
    int& index = c.listIndex_[static_cast<int>(list)];
    // An index of -1 means not listed; the check keeps a component from being entered twice.
    if (index >= 0) return;
    auto& v = hookList(list).components;
    index = static_cast<int>(v.size());
    v.push_back(&c);
}

void World::removeFromList(Component& c, HookList list) {
    const int slot = static_cast<int>(list);
    const int i = c.listIndex_[slot];
    if (i < 0) return;
    c.listIndex_[slot] = -1;
    HookListState& state = hookList(list);
    auto& v = state.components;
    // The last entry can simply be dropped, but only with no pass running, since callEach still
    // counts up to the size it was given.
    if (state.iterating == 0 && static_cast<std::size_t>(i) + 1 == v.size()) {
        v.pop_back();
        return;
    }
    v[i] = nullptr;
    ++state.holes;
    // The size includes the holes: in a list of 10 the sixth hole triggers compaction (12 > 10),
    // the fifth does not. This spreads the cost of closing over many removals.
    if (state.iterating == 0 && state.holes * 2 > v.size()) compact(list);
}

void World::endBuild() {
    // Inner scopes only lower the depth. At zero, refreshActive runs hooks again, which the steps
    // below depend on.
    if (--buildDepth_ > 0) return;
    // Taken out first, because the hooks run below may open build scopes of their own and fill
    // built_ anew.
    auto built = std::move(built_);
    built_.clear();
    // Flags first (objects may have been parented or deactivated during the build) ...
    for (auto& ref : built)
        if (GameObject* go = ref.get(); go && !go->transform().parent()) refreshActive(*go, true);
    // ... then wake everything active, in creation order.
    for (auto& ref : built)
        if (GameObject* go = ref.get(); go && go->activeInHierarchy_ && !go->destroyRequested_)
            activateComponents(*go);
}

// ---------------------------------------------------------------- resources

void World::RegisterResource(std::string name, ResourceBuilder builder) {
    resources_[std::move(name)] = std::move(builder);
}

bool World::HasResource(std::string_view name) const {
    return resources_.find(name) != resources_.end();
}

GameObject* World::Instantiate(std::string_view name) {
    auto it = resources_.find(name);
    if (it == resources_.end()) {
        Debug::LogError("Resources: no resource named \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Closes after the builder returns but before the caller gets the pointer, so active objects
    // are already awoken unless an outer scope is still open.
    BuildScope scope;
    return it->second();
}

GameObject* World::Instantiate(std::string_view name, Vec3 position, Quat rotation,
                               Transform* parent) {
    auto it = resources_.find(name);
    if (it == resources_.end()) {
        Debug::LogError("Resources: no resource named \"" + std::string(name) + "\"");
        return nullptr;
    }
    BuildScope scope;
    GameObject* go = it->second();
    if (go) {
        // The parent is set without keeping the world pose, as the next call sets world position
        // and rotation anyway; the local scale stays as built. Both happen before the scope
        // closes, so Awake sees the final placement.
        if (parent) go->transform().SetParent(parent, false);
        go->transform().SetPositionAndRotation(position, rotation);
    }
    return go;
}

// ---------------------------------------------------------------- app events

// Every component that is live when the event comes, held by handle: a hook
// may destroy objects (its own too) at once.
void World::sendToLive(const std::function<void(Component&)>& hook) {
    std::vector<Ref<Component>> live;
    for (auto& o : objects_)
        if (o && !o->destroyRequested())
            for (auto& c : o->components_)
                if (c->live_) live.emplace_back(c.get());
    for (auto& ref : live)
        if (Component* c = ref.get(); c && c->live_) hook(*c);
}

// Focus and pause reach the components once per change, however many event
// sources report it (the window and the input adapter both do).
void World::SendFocus(bool hasFocus) {
    // A repeated report of the same state ends here, which is how several sources still produce
    // one hook call.
    if (hasFocus == appHasFocus_) return;
    appHasFocus_ = hasFocus;
    sendToLive([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::SendPause(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    sendToLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendQuit() {
    sendToLive([](Component& c) { c.OnApplicationQuit(); });
}

void World::SendLowMemory() {
    // A copy: a listener may remove itself while it runs.
    auto listeners = lowMemoryListeners_;
    for (auto& [id, fn] : listeners)
        if (fn) fn();
}

int World::AddLowMemoryListener(std::function<void()> listener) {
    int id = nextListenerId_++;
    lowMemoryListeners_.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveLowMemoryListener(int id) {
    std::erase_if(lowMemoryListeners_, [id](const auto& entry) { return entry.first == id; });
}

// ---------------------------------------------------------------- routines

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.owner_->activeInHierarchy_ || owner.destroyRequested_) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          owner.owner_->name() + "' is inactive!");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    // Ownership of the coroutine frame passes to the state, and the handle is destroyed when the
    // stopped state is swept.
    state->root = routine.release();
    state->leaf = state->root;
    state->owner = &owner;
    // Gives the coroutine a way back to its state through its promise; the pointer stays valid
    // because the state lives on the heap.
    state->root.promise().state = state.get();
    state->resumedFrame = clock_.frameCount;  // its first wait ends next frame at the earliest
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    RoutineHandle handle{raw->id};
    // Runs the body up to its first wait inside this call. The state is already listed, so the
    // body can stop itself or start others.
    raw->leaf.resume();
    // A routine that never waits is finished already; its handle is still returned, and the next
    // runRoutines removes it.
    if (raw->root.done()) raw->stopped = true;
    return handle;
}

void World::stopRoutine(RoutineHandle handle) {
    if (!handle) return;
    // Only marks the routine, which may be the one running right now; runRoutines or a scene load
    // destroys it later.
    for (auto& r : routines_)
        if (r->id == handle.id) r->stopped = true;
}

void World::stopRoutinesOf(Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->stopped = true;
}

std::size_t World::routineCount() const {
    std::size_t n = 0;
    // Stopped routines may still be in the list awaiting removal, so the size of the list would
    // count too many.
    for (auto& r : routines_)
        if (!r->stopped) ++n;
    return n;
}

}  // namespace engine
