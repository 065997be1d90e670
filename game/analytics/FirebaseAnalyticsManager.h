#pragma once
// The one door through which the game reports usage: events with at most one
// parameter, screens, user properties, the user id, and lines and exceptions
// for the crash reporter. Names and values are normalised to the analytics
// service's rules; calls made before the services are ready wait in the
// bootstrap's queue and are sent, in order, once they are.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/analytics/FormatType.h"
#include "game/analytics/QuartoEventCategory.h"
#include "services/appservices/EventRecord.h"

class FirebaseAnalyticsManager : public engine::Component {
public:
    static void LogEvent(const std::string& eventCategory);
    static void LogEvent(const QuartoEventCategory& eventCategory);
    static void LogEvent(const QuartoEventCategory& eventCategory, const std::string& eventValue);
    static void LogEvent(const std::string& eventCategory, const std::string& eventDimension,
                         const std::string& eventValue);
    static void LogEvent(const QuartoEventCategory& eventCategory, float eventValue);
    static void LogEvent(const std::string& eventCategory, const std::string& eventDimension,
                         double eventValue);
    static void LogEvent(const QuartoEventCategory& eventCategory, int eventValue);
    static void LogEvent(const std::string& eventCategory, const std::string& eventDimension,
                         std::int64_t eventValue);
    // An int reads as the 64-bit form (not the floating-point one).
    static void LogEvent(const std::string& eventCategory, const std::string& eventDimension,
                         int eventValue);

    static void LogCustomEvent(const std::string& eventCategory);
    static void LogCustomEvent(const std::string& eventCategory, const std::string& eventValue);
    static void LogCustomEvent(const std::string& eventCategory, float eventValue);
    static void LogCustomEvent(const std::string& eventCategory, int eventValue);
    static void LogCustomEvent(const std::string& eventCategory, const std::string& eventDimension,
                               const std::string& eventValue);
    static void LogCustomEvent(const std::string& eventCategory, const std::string& eventMetric,
                               int eventValue);
    static void LogCustomEvent(const std::string& eventCategory, const std::string& eventMetric,
                               float eventValue);

    static void LogScreen(const std::string& screenName);
    static void LogError(const std::string& errorMessage);
    static void LogException(const std::exception& exceptionMessage);

    static void SetUserProperty(const std::string& propertyName, const std::string& propertyValue);
    static void SetUserProperty(const std::string& propertyName, double propertyValue);
    static void SetUserProperty(const std::string& propertyName, std::int64_t propertyValue);
    void SetUserId(const std::string& userId);
    static void ChangeUserId(const std::string& userId);
    static void SetAnalyticsEnabled(bool wantEnabled);
    static void SetCrashlyticsEnabled(bool wantEnabled);

    static int GetCharacterLimit(FormatType type);
    static void FixFormatting(std::string& input, FormatType type);
    static bool IsReserved(const std::string& inPropertyName);
    static std::string EditorWarnNumberUsage(const std::string& eventValue) { return eventValue; }

    void Awake() override;
    void OnDestroy() override;

private:
    using Parameter = services::EventParameter;

    static void SendEvent(const std::string& eventName, std::optional<Parameter> parameter);
    static void SendUserProperty(const std::string& propertyName, const std::string& propertyValue);
    static void SendUserId(const std::string& userId);
    void OnAnalyticsInitialised();

    int initialisedSubscription_ = 0;
    int lowMemorySubscription_ = 0;
};
