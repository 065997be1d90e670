#pragma once
// Starts the analytics, crash-reporting and messaging services once per run,
// keeps the app's persistent user id, and holds the calls other code made
// before the services were ready. Service answers arrive on the SDK's threads;
// everything that touches components or events runs on the main thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/analytics/ServiceEvent.h"
#include "services/appservices/DependencyStatus.h"
#include "services/appservices/ServiceApp.h"

class FirebaseAnalyticsManager;
class FirebaseMessagingManager;

class FirebaseManager : public engine::Component {
public:
    static engine::Ref<FirebaseManager> instance;

    bool debugMode = false;
    std::string iosAppStoreId;
    std::string uniqueGameIdentifier = "unique_game_id";
    std::string persistantUserId;
    std::string instanceId;
    bool isFirstSession = false;
    std::optional<services::ServiceApp> app;
    engine::Ref<FirebaseAnalyticsManager> analyticsManager;
    engine::Ref<FirebaseMessagingManager> messagingManager;
    static ServiceEvent<> OnFirebaseInitialised;
    static ServiceEvent<> OnFirebaseInitialisationDone;
    std::chrono::system_clock::time_point epochStart{};
    static std::deque<std::function<void()>> functionQueue;

    // The services are ready (set on the SDK's thread, so it is read through this).
    bool isInitialised() const { return state_->isInitialised.load(); }
    bool hasInitCallbackBeenRan() const { return state_->hasInitCallbackBeenRan.load(); }

    static bool IsInitialised();
    static void AddToInitialiseQueue(std::function<void()> function);
    std::string GetPathFriendlyIdentifier() const;
    std::int64_t GetTimestamp() const;

    // The class-level state back to that of a fresh process (tests start several runs).
    static void ResetClassState();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // What the SDK's threads may touch: shared, so it outlives a manager destroyed meanwhile.
    struct ServiceState {
        std::atomic<bool> isInitialised{false};
        std::atomic<bool> hasInitCallbackBeenRan{false};
    };
    using StatePtr = std::shared_ptr<ServiceState>;

    void LoadPersistentUserId();
    void AddCompanions();
    void BeginDependencyCheck();
    static void OnDependencyCheckDone(engine::Ref<FirebaseManager> self, const StatePtr& state,
                                      services::DependencyStatus status);
    static void ScheduleDoneNotification(const StatePtr& state);
    static void RequestInstanceId(engine::Ref<FirebaseManager> self);
    void OnInitialised();
    engine::Routine InvokeQueuedFunctions();

    StatePtr state_ = std::make_shared<ServiceState>();
    int initialisedSubscription_ = 0;
};
