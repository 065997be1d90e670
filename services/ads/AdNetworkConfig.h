#pragma once
// How the local test ad network answers, read from ad_network.json in the data
// folder. Every key is optional; a missing file gives the defaults (every ad
// unit fills after 300 ms), a broken file or value is logged and its defaults
// are used.
//
//   {
//     "fill": true,               // every ad unit: fills, or fails with error_code
//     "latency_ms": 300,          // how long a load takes
//     "error_code": 3,            // the code of a failed load (3: no fill)
//     "reward_seconds": 5,        // how long a rewarded advert runs before it rewards
//     "reward_type": "coins",
//     "reward_amount": 10,
//     "value_micros": 1500,       // what the paid event of a shown advert reports
//     "init_latency_ms": 100,     // how long the SDK's initialisation takes
//     "adapters": {"chartboost": 0, "mintegral": 0, "videonetwork": 0},
//                                 // milliseconds after initialisation until each mediation
//                                 //   adapter is ready; -1: it never is
//     "units": {                  // per ad unit id, any of the keys above that apply to a load
//       "ca-app-pub-0000000000000000/0000000000": {"fill": false, "error_code": 3}
//     }
//   }
#include <cstdint>
#include <map>
#include <string>

namespace services::ads {

struct AdUnitBehaviour {
    bool fill = true;
    int latencyMs = 300;
    int errorCode = 3;
    double rewardSeconds = 5;
    std::string rewardType = "coins";
    double rewardAmount = 10;
    std::int64_t valueMicros = 1500;
};

struct AdNetworkConfig {
    static constexpr const char* kFileName = "ad_network.json";
    // The adapters' short names in the file, in the order the SDK starts them.
    static constexpr const char* kAdapterNames[] = {"chartboost", "mintegral", "videonetwork"};

    AdUnitBehaviour defaults;
    std::map<std::string, AdUnitBehaviour> units;
    int initLatencyMs = 100;
    std::map<std::string, int> adapterReadyMs;  // missing: ready at once

    const AdUnitBehaviour& For(const std::string& adUnitId) const;
    int AdapterReadyMs(const std::string& shortName) const;

    static AdNetworkConfig Parse(const std::string& text, const std::string& source);
    // Reads the file of the given data folder; without one, the defaults.
    static AdNetworkConfig Load(const std::string& dataDir);
};

}  // namespace services::ads
