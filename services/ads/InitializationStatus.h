#pragma once
// What the SDK's initialisation reports: for each mediation adapter, by class
// name in the order the SDK started them, whether it is ready yet. A status is
// live: an adapter that was not ready when the report came may become ready
// a little later, and reading its state then says so.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace services::ads {

enum class AdapterState { NotReady, Ready };

class AdapterStatus {
public:
    AdapterStatus(std::string description, int latencyMillis, std::function<AdapterState()> state)
        : description_(std::move(description)), latency_(latencyMillis), state_(std::move(state)) {}

    AdapterState InitializationState() const { return state_ ? state_() : AdapterState::NotReady; }
    const std::string& Description() const { return description_; }
    int Latency() const { return latency_; }

private:
    std::string description_;
    int latency_;
    std::function<AdapterState()> state_;
};

class InitializationStatus {
public:
    using Entry = std::pair<std::string, AdapterStatus>;

    explicit InitializationStatus(std::vector<Entry> adapters) : adapters_(std::move(adapters)) {}
    const std::vector<Entry>& getAdapterStatusMap() const { return adapters_; }
    const AdapterStatus* getAdapterStatusForClassName(const std::string& className) const {
        for (const Entry& e : adapters_)
            if (e.first == className) return &e.second;
        return nullptr;
    }

private:
    std::vector<Entry> adapters_;
};

}  // namespace services::ads
