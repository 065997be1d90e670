#pragma once
// The attribution facade. This game sends no attribution: every operation is
// inert, the keys per store stay level data.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

struct SDKKeys {
    std::string google, amazon, apple;
};

class TenjinManager : public engine::Component {
public:
    static engine::Ref<TenjinManager> instance;

    SDKKeys sdkKeys;
    bool activeUseTenjin = false;
    std::string activeSDKKey;

    void Awake() override;
    void OnDestroy() override;

    std::string GetInstallationId() const { return ""; }
    void LogEvent(const std::string&) {}
    void LogEvent(const std::string&, const std::string&) {}
    void LogAdMobImpressionFromJSON(const std::string&) {}
};
