#pragma once
// The running app-services SDK stand-in: its worker thread, its event store and
// the state the services keep (collection switches, log level). Created on first
// use for the engine's data folder; the facades (Analytics, Crashlytics,
// Installations, Messaging, DependencyCheck) all go through it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/appservices/EventRecord.h"
#include "services/appservices/EventStore.h"
#include "services/appservices/MessagingState.h"
#include "services/appservices/TaskWorker.h"

namespace services {

enum class ServiceLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

class AppServices {
public:
    explicit AppServices(std::string dataDir);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The SDK of the current data folder (started again when the folder changed).
    static AppServices& Get();
    // Answers what is pending, commits every record and stops; the next Get starts afresh.
    static void Shutdown();
    // Returns once the worker's answers so far have run and every record is committed.
    static bool WaitIdle();

    static std::int64_t NowMs();

    // Keeps one sent item in the event store (a verbose log level also logs it).
    void Record(const char* kind, std::string name, std::vector<EventParameter> parameters = {});

    TaskWorker& worker() { return *worker_; }
    EventStore& store() { return *store_; }
    const std::string& dataDir() const { return dataDir_; }

    std::atomic<bool> analyticsEnabled{true};
    std::atomic<bool> crashlyticsEnabled{true};
    std::atomic<ServiceLogLevel> logLevel{ServiceLogLevel::Info};
    MessagingState messaging;

private:
    std::string dataDir_;
    // Declared before the worker, so the worker (whose tasks may record) stops first.
    std::unique_ptr<EventStore> store_;
    std::unique_ptr<TaskWorker> worker_;
};

}  // namespace services
