/*
 * Fills a settings object that starts out with the defaults, overwriting only what the JSON file
 * gives in the right form. Each reader handles one key: an absent key is passed over silently, and
 * one of the wrong type is logged and leaves its setting alone, so a single mistake does not cost
 * the others. Only a file that is not a JSON object as a whole falls back to the defaults
 * entirely.
 */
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

// Items that are not texts are skipped without a log line: ["a", 5, "b"] adds "a" and "b".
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

void ReadError(const nlohmann::json& json, const char* key,
               std::optional<ConsentErrorSetting>& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    // `code` is looked up only in an object; for anything else the test below stops at its first
    // condition. {"code": 2} is accepted, while a bare 2 or {"code": "2"} is logged and leaves
    // `out` empty, meaning no error is set.
    auto code = it->is_object() ? it->find("code") : it->end();
    if (!it->is_object() || code == it->end() || !code->is_number_integer()) {
        engine::Debug::LogError(std::string(kLogPrefix) + "consent \"" + key +
                                "\" must be an object with an integer \"code\"");
        return;
    }
    ConsentErrorSetting error;
    error.code = code->get<int>();
    // The message is optional: without it the error still counts, with an empty text.
    ReadString(*it, "message", error.message);
    out = error;
}

void ReadConsent(const nlohmann::json& json, ConsentSettings& out) {
    auto it = json.find("consent");
    if (it == json.end()) return;
    if (!it->is_object()) {
        engine::Debug::LogError(std::string(kLogPrefix) + "\"consent\" must be an object");
        return;
    }
    const nlohmann::json& consent = *it;
    // Starts from the current value, so an absent key passes the check below, and one of the wrong
    // type is logged once by ReadString and not again here. The setting itself changes only after
    // the name is recognised.
    std::string geography = out.geography;
    ReadString(consent, "geography", geography);
    if (geography == "eea" || geography == "regulated_us_state" || geography == "other")
        out.geography = geography;
    else
        engine::Debug::LogError(std::string(kLogPrefix) + "consent \"geography\" \"" + geography +
                                "\" is none of \"eea\", \"regulated_us_state\", \"other\"");
    // Not read through ReadBool, because the target is an optional: unset has to stay distinct
    // from false, as only a set value overrides the geography.
    if (auto required = consent.find("required"); required != consent.end()) {
        if (required->is_boolean())
            out.required = required->get<bool>();
        else
            engine::Debug::LogError(std::string(kLogPrefix) +
                                    "consent \"required\" must be true or false");
    }
    if (auto latency = consent.find("latency_ms"); latency != consent.end()) {
        // The range is checked as long long before the value is narrowed to int; cut down first,
        // 4294967296 would become 0 and pass. 400 is accepted, 600001 and 400.5 are logged and the
        // default stays.
        if (latency->is_number_integer() && latency->get<long long>() >= 0 &&
            latency->get<long long>() <= 600000)
            out.latencyMs = latency->get<int>();
        else
            engine::Debug::LogError(
                std::string(kLogPrefix) +
                "consent \"latency_ms\" must be a whole number from 0 to 600000");
    }
    ReadError(consent, "update_error", out.updateError);
    ReadError(consent, "form_error", out.formError);
    ReadBool(consent, "never_answer", out.neverAnswer);
}

}  // namespace

ServicesConfig ServicesConfig::Load(const std::string& dataDir) {
    ServicesConfig config;
    if (dataDir.empty()) return config;
    std::filesystem::path file = std::filesystem::path(dataDir) / kFileName;
    std::error_code ec;
    // An absent file is a normal case and is not logged.
    if (!std::filesystem::exists(file, ec)) return config;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    // A file that exists but cannot be opened gives an empty text, which does not parse, so it is
    // logged here as well.
    if (json.is_discarded() || !json.is_object()) {
        engine::Debug::LogError(std::string(kLogPrefix) + file.string() +
                                " is not a JSON object; using the defaults");
        return config;
    }
    ReadString(json, "dependency_status", config.dependencyStatus);
    ReadStringList(json, "installed_packages", config.installedPackages);
    ReadBool(json, "installations_available", config.installationsAvailable);
    ReadString(json, "launch_intent_extras", config.launchIntentExtras);
    ReadConsent(json, config.consent);
    return config;
}

ServicesConfig ServicesConfig::LoadCurrent() {
    return Load(engine::Application::persistentDataPath());
}

}  // namespace services
