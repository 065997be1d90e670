#include "services/config/ServicesConfig.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace services {
namespace {

constexpr const char* kLogPrefix = "Services config: ";

void ReadString(const nlohmann::json& json, const char* key, std::string& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        engine::Debug::LogError(std::string(kLogPrefix) + "\"" + key + "\" must be a text");
}

void ReadBool(const nlohmann::json& json, const char* key, bool& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        engine::Debug::LogError(std::string(kLogPrefix) + "\"" + key + "\" must be true or false");
}

void ReadStringList(const nlohmann::json& json, const char* key, std::vector<std::string>& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_array()) {
        engine::Debug::LogError(std::string(kLogPrefix) + "\"" + key + "\" must be a list");
        return;
    }
    for (const auto& item : *it)
        if (item.is_string()) out.push_back(item.get<std::string>());
}

}  // namespace

ServicesConfig ServicesConfig::Load(const std::string& dataDir) {
    ServicesConfig config;
    if (dataDir.empty()) return config;
    std::filesystem::path file = std::filesystem::path(dataDir) / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return config;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Debug::LogError(std::string(kLogPrefix) + file.string() +
                                " is not a JSON object; using the defaults");
        return config;
    }
    ReadString(json, "dependency_status", config.dependencyStatus);
    ReadStringList(json, "installed_packages", config.installedPackages);
    ReadBool(json, "installations_available", config.installationsAvailable);
    ReadString(json, "launch_intent_extras", config.launchIntentExtras);
    return config;
}

ServicesConfig ServicesConfig::LoadCurrent() {
    return Load(engine::Application::persistentDataPath());
}

}  // namespace services
