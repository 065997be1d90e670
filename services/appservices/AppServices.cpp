#include "services/appservices/AppServices.h"

#include <chrono>
#include <filesystem>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace services {
namespace {

std::mutex g_mutex;
std::unique_ptr<AppServices> g_services;

}  // namespace

AppServices::AppServices(std::string dataDir)
    : dataDir_(std::move(dataDir)),
      store_(std::make_unique<EventStore>(std::filesystem::path(dataDir_) / EventStore::kFileName)),
      worker_(std::make_unique<TaskWorker>()) {}

AppServices::~AppServices() {
    worker_.reset();
    store_.reset();
}

AppServices& AppServices::Get() {
    std::unique_ptr<AppServices> previous;
    std::lock_guard lock(g_mutex);
    const std::string& dataDir = engine::Application::persistentDataPath();
    if (!g_services || g_services->dataDir_ != dataDir) {
        previous = std::move(g_services);
        g_services = std::make_unique<AppServices>(dataDir);
    }
    return *g_services;
}

void AppServices::Shutdown() {
    std::unique_ptr<AppServices> stopping;
    {
        std::lock_guard lock(g_mutex);
        stopping = std::move(g_services);
    }
}

bool AppServices::WaitIdle() {
    AppServices& services = Get();
    services.worker().WaitIdle();
    return services.store().Flush();
}

std::int64_t AppServices::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void AppServices::Record(const char* kind, std::string name,
                         std::vector<EventParameter> parameters) {
    if (logLevel.load(std::memory_order_relaxed) == ServiceLogLevel::Verbose)
        engine::Debug::Log(std::string("App services: ") + kind + " " + name + " " +
                           EventStore::ParametersText(parameters));
    store_->Append({NowMs(), kind, std::move(name), std::move(parameters)});
}

}  // namespace services
