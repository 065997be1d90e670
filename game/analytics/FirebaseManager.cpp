/*
 * Brings the services up in steps: Awake prepares the user id, the companion components and a
 * subscription, and Start launches the dependency check. The answer sets the atomic flags in the
 * shared state and posts everything else to MainThreadDispatcher. On success the main thread
 * stores the app, raises OnFirebaseInitialised and asks for the instance id, and the calls in
 * functionQueue run from the next frame on. On failure the error is logged, the queued calls stay
 * where they are, and OnFirebaseInitialisationDone alone is raised.
 */
#include "game/analytics/FirebaseManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/FirebaseMessagingManager.h"
#include "game/analytics/Guid.h"
#include "game/analytics/MainThreadDispatcher.h"
#include "game/core/Keys.h"
#include "services/appservices/Analytics.h"
#include "services/appservices/DependencyCheck.h"
#include "services/appservices/Installations.h"

using services::DependencyStatus;

engine::Ref<FirebaseManager> FirebaseManager::instance;
ServiceEvent<> FirebaseManager::OnFirebaseInitialised;
// Raised whether the check succeeded or failed, unlike OnFirebaseInitialised, so listeners that
// must go on either way belong here.
ServiceEvent<> FirebaseManager::OnFirebaseInitialisationDone;
std::deque<std::function<void()>> FirebaseManager::functionQueue;

namespace {

// The caller filters out Available first; a status without its own case gets the unknown-error
// text.
const char* DependencyError(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::UnavailableDisabled:
            return "Google Play Services is disabled! Unable to initialise Firebase.";
        case DependencyStatus::UnavailableInvalid:
            return "Invalid Google Play Services setup! Unable to initialise Firebase.";
        case DependencyStatus::UnavailableMissing:
            return "Google Play Services not installed! Unable to initialise Firebase.";
        case DependencyStatus::UnavailablePermission:
            return "Google Play Services permission error! Unable to initialise Firebase.";
        case DependencyStatus::UnavailableUpdaterequired:
            return "Google Play Services update required! Unable to initialise Firebase.";
        case DependencyStatus::UnavailableUpdating:
            return "Google Play Services is currently updating! Unable to initialise Firebase.";
        default:
            return "Unknown Google Play Services error! Unable to initialise Firebase.";
    }
}

}  // namespace

bool FirebaseManager::IsInitialised() {
    FirebaseManager* manager = instance.get();
    return manager != nullptr && manager->isInitialised();
}

// An empty function is dropped because calling it later would throw. No lock guards the deque, so
// add from the main thread, and test IsInitialised first: the queue is drained after
// OnFirebaseInitialised, not whenever something is added.
void FirebaseManager::AddToInitialiseQueue(std::function<void()> function) {
    if (function) functionQueue.push_back(std::move(function));
}

// Replaces each dot in a copy, so "unique.game.id" gives "unique_game_id" and the setting itself
// keeps its dots.
std::string FirebaseManager::GetPathFriendlyIdentifier() const {
    std::string id = uniqueGameIdentifier;
    for (char& c : id)
        if (c == '.') c = '_';
    return id;
}

// Whole seconds since epochStart, with the fraction cut off: 1999 ms gives 1.
std::int64_t FirebaseManager::GetTimestamp() const {
    auto elapsed = std::chrono::system_clock::now() - epochStart;
    return std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
}

// Clearing the events also drops the subscriptions of managers that are still alive, so call this
// between runs, not during one.
void FirebaseManager::ResetClassState() {
    instance = nullptr;
    OnFirebaseInitialised.Clear();
    OnFirebaseInitialisationDone.Clear();
    functionQueue.clear();
    FirebaseMessagingManager::ResetClassState();
}

void FirebaseManager::Awake() {
    // The first manager keeps the role; a later one leaves it in place while that manager exists.
    if (!instance) instance = this;
    epochStart = std::chrono::system_clock::time_point{};  // 1970-01-01 00:00:00 UTC
    LoadPersistentUserId();
    AddCompanions();
    engine::Ref<FirebaseManager> self(this);
    initialisedSubscription_ = OnFirebaseInitialised.Subscribe([self] {
        if (self) self->OnInitialised();
    });
}

// A missing key marks the first session. A key that holds an empty id gets a new id too, but
// isFirstSession stays false because the app has run before.
void FirebaseManager::LoadPersistentUserId() {
    if (engine::PlayerPrefs::HasKey(Keys::firebase_user_id)) {
        persistantUserId = engine::PlayerPrefs::GetString(Keys::firebase_user_id);
        if (!persistantUserId.empty()) return;
        engine::Debug::LogError("The stored user id is empty; storing a new one");
    } else {
        isFirstSession = true;
    }
    persistantUserId = NewGuidText();
    engine::PlayerPrefs::SetString(Keys::firebase_user_id, persistantUserId);
    // On disk before anything can send it: a run that dies now must not leave the services
    // a user id that the next run does not know.
    engine::PlayerPrefs::Save();
}

// Components already on the object are reused, so values set on them in the scene, such as the
// messaging manager's allowed hosts, stay in force.
void FirebaseManager::AddCompanions() {
    engine::GameObject& object = gameObject();
    if (!object.GetComponent<MainThreadDispatcher>()) object.AddComponent<MainThreadDispatcher>();
    analyticsManager = object.GetComponent<FirebaseAnalyticsManager>();
    if (!analyticsManager) analyticsManager = object.AddComponent<FirebaseAnalyticsManager>();
    messagingManager = object.GetComponent<FirebaseMessagingManager>();
    if (!messagingManager) messagingManager = object.AddComponent<FirebaseMessagingManager>();
}

// The check waits for Start so that the subscription made in Awake is in place before
// OnFirebaseInitialised can be raised.
void FirebaseManager::Start() {
    BeginDependencyCheck();
}

void FirebaseManager::OnDestroy() {
    OnFirebaseInitialised.Unsubscribe(initialisedSubscription_);
}

void FirebaseManager::BeginDependencyCheck() {
    services::Analytics::SetLogLevel(debugMode ? services::ServiceLogLevel::Verbose
                                               : services::ServiceLogLevel::Error);
    // The callback may run after this manager is gone, so it holds a Ref it can test and a share
    // of the state, not a bare this.
    engine::Ref<FirebaseManager> self(this);
    StatePtr state = state_;
    try {
        services::DependencyCheck::CheckAndFixDependenciesAsync(
            [self, state](DependencyStatus status) { OnDependencyCheckDone(self, state, status); });
    } catch (const std::exception& e) {
        // Catches a failure to launch the check; a check that ran and failed arrives as a status
        // instead. Listeners to the done event are told in both cases.
        engine::Debug::LogError(std::string("Failed to initialise firebase - ") + e.what());
        ScheduleDoneNotification(state);
    }
}

// On the SDK's thread: only the shared state is touched here; the rest goes to the main thread.
void FirebaseManager::OnDependencyCheckDone(engine::Ref<FirebaseManager> self,
                                            const StatePtr& state, DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        engine::Debug::LogError(DependencyError(status));
        ScheduleDoneNotification(state);
        return;
    }
    ScheduleDoneNotification(state);
    services::ServiceApp defaultApp = services::ServiceApp::DefaultInstance();
    // Set before the event is queued, so that IsInitialised is already true for its listeners and
    // for the queued calls, which test it again.
    state->isInitialised = true;
    MainThreadDispatcher::Enqueue([self, defaultApp] {
        if (self) self->app = defaultApp;
        OnFirebaseInitialised.Invoke();
        RequestInstanceId(self);
    });
}

// exchange returns the previous value: the first caller sees false and posts the event, a later
// one sees true and leaves. Being atomic, this holds even when two threads arrive together.
void FirebaseManager::ScheduleDoneNotification(const StatePtr& state) {
    if (state->hasInitCallbackBeenRan.exchange(true)) return;
    MainThreadDispatcher::Enqueue([] { OnFirebaseInitialisationDone.Invoke(); });
}

// A failure here leaves instanceId empty but does not undo the initialisation; queued calls do not
// wait for the id.
void FirebaseManager::RequestInstanceId(engine::Ref<FirebaseManager> self) {
    if (!services::Installations::Available()) {
        engine::Debug::LogError(
            "Firebase installations instance was null! Failed to get instance id");
        return;
    }
    services::Installations::GetIdAsync([self](std::string id, std::string error) {
        if (!error.empty()) {
            engine::Debug::LogError(
                "Failed to get instance id, your device may not support firebase - " + error);
            return;
        }
        MainThreadDispatcher::Enqueue([self, id] {
            if (self) self->instanceId = id;
            engine::Debug::Log("Firebase initialised successfully! Instance id: " + id);
        });
    });
}

void FirebaseManager::OnInitialised() {
    if (debugMode) engine::Debug::Log("Firebase initialised, invoking queued functions..");
    OnFirebaseInitialised.Unsubscribe(initialisedSubscription_);
    StartRoutine(InvokeQueuedFunctions());
}

engine::Routine FirebaseManager::InvokeQueuedFunctions() {
    // The one-frame wait lets the other listeners to OnFirebaseInitialised finish, among them the
    // messaging manager that installs its handlers, before queued calls run.
    co_await engine::NextFrame{};
    // Each call checks readiness again; should the services go away meanwhile, the rest waits
    // instead of going round the queue for ever.
    while (!functionQueue.empty() && IsInitialised()) {
        // Taken off the queue before it runs, so a call that queues itself again goes to the back
        // and is not the entry removed here.
        std::function<void()> call = std::move(functionQueue.front());
        functionQueue.pop_front();
        call();
    }
}
