/*
 * Turns the JSON text of the test network's settings into a configuration and answers lookups by
 * ad unit or adapter. Loading finds the file and hands its text to the parser, which starts from
 * built-in defaults and overwrites only values that pass their checks. Top-level values are read
 * before the units, because each unit entry inherits from them. Problems are logged with their
 * source and parsing goes on with what remains usable.
 */
#include "services/ads/AdNetworkConfig.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace services::ads {
namespace {

using nlohmann::json;

void Error(const std::string& source, const std::string& what) {
    engine::Debug::LogError("Ad network: " + source + ": " + what);
}

// Overwrites `out` only when the key exists and has a matching JSON type. A missing key is silent,
// a wrong type is logged, and both leave the earlier value in place.
template <class T>
void Read(const json& object, const char* key, T& out, const std::string& source) {
    auto it = object.find(key);
    if (it == object.end()) return;
    bool ok = false;
    // The bool test has to precede the integral one, since bool is itself an integral type in C++.
    // Floating-point targets accept whole numbers as well, so 5 is valid for a double.
    if constexpr (std::is_same_v<T, bool>)
        ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        ok = it->is_string();
    else if constexpr (std::is_integral_v<T>)
        ok = it->is_number_integer();
    else
        ok = it->is_number();
    if (!ok) {
        Error(source,
              std::string("\"") + key + "\" has the wrong type; keeping " + json(out).dump());
        return;
    }
    out = it->get<T>();
}

// Reads into a temporary so that a negative number never reaches `out`. After a wrong type the
// temporary still holds the old value, which is simply written back.
void ReadNonNegative(const json& object, const char* key, int& out, const std::string& source) {
    int value = out;
    Read(object, key, value, source);
    if (value < 0) {
        Error(source,
              std::string("\"") + key + "\" must not be negative; keeping " + std::to_string(out));
        return;
    }
    out = value;
}

// `b` is a by-value copy of the fallback settings, so keys absent from the object keep the
// caller's values and the fallback itself is not altered.
AdUnitBehaviour ReadBehaviour(const json& object, AdUnitBehaviour b, const std::string& source) {
    Read(object, "fill", b.fill, source);
    ReadNonNegative(object, "latency_ms", b.latencyMs, source);
    Read(object, "error_code", b.errorCode, source);
    double seconds = b.rewardSeconds;
    Read(object, "reward_seconds", seconds, source);
    if (seconds >= 0)
        b.rewardSeconds = seconds;
    else
        Error(source, "\"reward_seconds\" must not be negative");
    Read(object, "reward_type", b.rewardType, source);
    Read(object, "reward_amount", b.rewardAmount, source);
    Read(object, "value_micros", b.valueMicros, source);
    return b;
}

}  // namespace

// Returns a reference into this configuration, so it must not outlive the object or a change to
// the entry.
const AdUnitBehaviour& AdNetworkConfig::For(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it == units.end() ? defaults : it->second;
}

int AdNetworkConfig::AdapterReadyMs(const std::string& shortName) const {
    auto it = adapterReadyMs.find(shortName);
    return it == adapterReadyMs.end() ? 0 : it->second;
}

AdNetworkConfig AdNetworkConfig::Parse(const std::string& text, const std::string& source) {
    AdNetworkConfig config;
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Error(source, "not a JSON object; every ad unit fills");
        return config;
    }
    // Must run before the units are read. With a top-level latency of 500 and a unit that sets
    // only `fill` to false, that unit fails after 500 ms.
    config.defaults = ReadBehaviour(root, config.defaults, source);
    ReadNonNegative(root, "init_latency_ms", config.initLatencyMs, source);
    if (auto it = root.find("adapters"); it != root.end()) {
        if (!it->is_object()) {
            Error(source, "\"adapters\" must be an object");
        } else {
            for (const char* name : kAdapterNames) {
                int ms = 0;
                Read(*it, name, ms, source);
                // Any negative number is stored as -1, so -5 and -1 mean the same. A missing or
                // mistyped entry is stored as 0.
                config.adapterReadyMs[name] = ms < 0 ? -1 : ms;
            }
            // All known names are in the map by now, so a name not found there is unknown.
            for (const auto& [name, value] : it->items())
                if (!config.adapterReadyMs.count(name))
                    Error(source, "unknown adapter \"" + name + "\" ignored");
        }
    }
    if (auto it = root.find("units"); it != root.end()) {
        if (!it->is_object()) {
            Error(source, "\"units\" must be an object of ad unit ids");
        } else {
            for (const auto& [unitId, value] : it->items()) {
                if (!value.is_object()) {
                    Error(source, "the entry of " + unitId + " must be an object");
                    continue;
                }
                config.units[unitId] = ReadBehaviour(value, config.defaults, source);
            }
        }
    }
    return config;
}

AdNetworkConfig AdNetworkConfig::Load(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    std::filesystem::path file = std::filesystem::path(dataDir) / kFileName;
    // The overload taking an error code reports failures without throwing; a failed check is then
    // treated like a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened.
    if (!in && !in.eof()) {
        Error(file.string(), "cannot be read; every ad unit fills");
        return {};
    }
    return Parse(text.str(), file.string());
}

}  // namespace services::ads
