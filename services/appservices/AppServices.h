#pragma once
// The running app-services SDK stand-in: its worker thread, its event store, the
// configuration read from services.json, and the state the services keep
// (collection switches, log level). The program starts it once for its data
// folder and stops it at the end; the facades (Analytics, Crashlytics,
// Installations, Messaging, DependencyCheck) all go through it. Between a Stop
// and the next Start they answer as an absent SDK would: nothing is recorded,
// asynchronous calls fail.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/appservices/EventRecord.h"
#include "services/appservices/EventStore.h"
#include "services/appservices/MessagingState.h"
#include "services/appservices/TaskWorker.h"
#include "services/config/ServicesConfig.h"

namespace services {

enum class ServiceLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

// Which switch decides whether an item is kept.
enum class Collection { Analytics, Crashlytics, Always };

class AppServices {
public:
    // Main thread only, like Stop. Reads services.json of the folder once, opens the
    // event store and starts the worker; a running SDK is stopped first.
    static void Start(const std::string& dataDir);
    // Answers what is pending, commits every record and stops. Nothing when not running.
    static void Stop();
    // The running SDK, or null.
    static AppServices* Running() { return running_.load(std::memory_order_acquire); }
    // Returns once the worker's answers so far have run and every record is committed
    // (true at once when not running).
    static bool WaitIdle();

    static std::int64_t NowMs();

    // The one way an item reaches the event store: kept when the SDK runs and the
    // collection it belongs to is on (a verbose log level also logs it).
    static void Record(Collection collection, const char* kind, std::string name,
                       std::vector<EventParameter> parameters = {});

    TaskWorker& worker() { return *worker_; }
    EventStore& store() { return *store_; }
    const std::string& dataDir() const { return dataDir_; }
    const ServicesConfig& config() const { return config_; }

    std::atomic<bool> analyticsEnabled{true};
    std::atomic<bool> crashlyticsEnabled{true};
    std::atomic<ServiceLogLevel> logLevel{ServiceLogLevel::Info};
    MessagingState messaging;

    explicit AppServices(std::string dataDir);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

private:
    void Keep(const char* kind, std::string name, std::vector<EventParameter> parameters);

    static std::atomic<AppServices*> running_;

    std::string dataDir_;
    ServicesConfig config_;
    // Declared before the worker, so the worker (whose tasks may record) stops first.
    std::unique_ptr<EventStore> store_;
    std::unique_ptr<TaskWorker> worker_;
};

}  // namespace services
