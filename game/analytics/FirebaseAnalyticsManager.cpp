/*
 * Sends events, user properties, user ids and error reports to Firebase, holding back calls made
 * before it is ready. Such a call puts a copy of its arguments in FirebaseManager's initialise
 * queue and is run again from there. Every event overload ends in SendEvent, which drops empty
 * input, fixes the name, tests it against the reserved list and only then logs. User properties
 * take a similar path and go to both Analytics and Crashlytics. Awake subscribes to the
 * initialised signal, whose handler sends the stored user id and then the app-open event.
 */
#include "game/analytics/FirebaseAnalyticsManager.h"

#include <cxxabi.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/analytics/AnalyticsText.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/Keys.h"
#include "services/appservices/Analytics.h"
#include "services/appservices/Crashlytics.h"

namespace {

// Names are compared after formatting, so entries must be lower case with underscores, or they
// would not match.
constexpr std::array<std::string_view, 14> kReservedNames = {
    "app_clear_data",
    "app_uninstall",
    "app_update",
    "error",
    "first_open",
    "first_visit",
    "in_app_purchase",
    "notification_dismiss",
    "notification_foreground",
    "notification_open",
    "notification_receive",
    "os_update",
    "session_start",
    "user_engagement",
};

constexpr const char* kTypeParameter = "type";
constexpr const char* kValueParameter = "value";

std::string Normalised(const std::string& text, FormatType type) {
    std::string copy = text;
    FirebaseAnalyticsManager::FixFormatting(copy, type);
    return copy;
}

std::string DecimalText(double value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The reference lets typeid see the exception's real class and not just std::exception. The
// readable name is allocated with malloc, hence std::free, and the raw name is used if the
// conversion fails.
std::string TypeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

bool Ready() {
    return FirebaseManager::IsInitialised();
}

}  // namespace

// ---------------------------------------------------------------- the rules

int FirebaseAnalyticsManager::GetCharacterLimit(FormatType type) {
    switch (type) {
        case FormatType::EventName:
        case FormatType::EventParameterName:
            return 40;
        case FormatType::EventParameterValue:
            return 100;
        case FormatType::UserPropertyName:
            return 24;
        case FormatType::UserPropertyValue:
            return 36;
    }
    // A value without a case above gets 24, the smallest of the limits.
    return 24;
}

void FirebaseAnalyticsManager::FixFormatting(std::string& input, FormatType type) {
    // Dots survive in values, where they may be decimal points, but not in names: "Level 1.2"
    // becomes "level_1.2" as a value and "level_1_2" as a name.
    bool keepDots =
        type == FormatType::EventParameterValue || type == FormatType::UserPropertyValue;
    input = analytics_text::Normalise(input, keepDots,
                                      static_cast<std::size_t>(GetCharacterLimit(type)));
}

bool FirebaseAnalyticsManager::IsReserved(const std::string& inPropertyName) {
    // The check works only in the editor or with debugMode on; elsewhere the method returns false
    // for every name.
    bool checking = engine::Application::isEditor() ||
                    (FirebaseManager::instance && FirebaseManager::instance->debugMode);
    if (!checking) return false;
    // Formatting first means that "Session Start" is caught as session_start.
    std::string name = Normalised(inPropertyName, FormatType::EventName);
    for (std::string_view reserved : kReservedNames) {
        if (name == reserved) {
            engine::Debug::LogError(inPropertyName +
                                    " is reserved for internal use and cannot be used as an event "
                                    "name!");
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- events

void FirebaseAnalyticsManager::SendEvent(const std::string& eventName,
                                         std::optional<Parameter> parameter) {
    // Empty input is dropped before the queue, so it takes no place there. Only text values can be
    // empty; numbers, including 0, pass.
    if (eventName.empty()) return;
    if (parameter) {
        if (parameter->name.empty()) return;
        auto* text = std::get_if<std::string>(&parameter->value);
        if (text && text->empty()) return;
    }
    if (!Ready()) {
        // The lambda owns copies, because the caller's strings may be gone when it runs. It goes
        // through SendEvent from the top, so formatting and the reserved test happen then.
        FirebaseManager::AddToInitialiseQueue(
            [eventName, parameter] { SendEvent(eventName, parameter); });
        return;
    }
    std::string name = Normalised(eventName, FormatType::EventName);
    if (IsReserved(name)) return;
    if (!parameter) {
        services::Analytics::LogEvent(std::move(name));
        return;
    }
    FixFormatting(parameter->name, FormatType::EventParameterName);
    // Numbers are sent unchanged; only text is cut to the value limit. The parameter was passed by
    // value, so editing it in place does not reach the caller.
    if (auto* text = std::get_if<std::string>(&parameter->value))
        FixFormatting(*text, FormatType::EventParameterValue);
    std::vector<Parameter> parameters;
    parameters.push_back(std::move(*parameter));
    services::Analytics::LogEvent(std::move(name), std::move(parameters));
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory) {
    SendEvent(eventCategory, std::nullopt);
}

void FirebaseAnalyticsManager::LogEvent(const QuartoEventCategory& eventCategory) {
    SendEvent(eventCategory.ToString(), std::nullopt);
}

// A value given without a dimension is filed under "type" when it is text and under "value" when
// it is a number.
void FirebaseAnalyticsManager::LogEvent(const QuartoEventCategory& eventCategory,
                                        const std::string& eventValue) {
    SendEvent(eventCategory.ToString(), Parameter{kTypeParameter, eventValue});
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory,
                                        const std::string& eventDimension,
                                        const std::string& eventValue) {
    SendEvent(eventCategory, Parameter{eventDimension, eventValue});
}

void FirebaseAnalyticsManager::LogEvent(const QuartoEventCategory& eventCategory,
                                        float eventValue) {
    // Widening keeps the float's exact value, so 0.1f is sent as about 0.100000001 and not as 0.1.
    SendEvent(eventCategory.ToString(),
              Parameter{kValueParameter, static_cast<double>(eventValue)});
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory,
                                        const std::string& eventDimension, double eventValue) {
    SendEvent(eventCategory, Parameter{eventDimension, eventValue});
}

void FirebaseAnalyticsManager::LogEvent(const QuartoEventCategory& eventCategory, int eventValue) {
    SendEvent(eventCategory.ToString(),
              Parameter{kValueParameter, static_cast<std::int64_t>(eventValue)});
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory,
                                        const std::string& eventDimension,
                                        std::int64_t eventValue) {
    SendEvent(eventCategory, Parameter{eventDimension, eventValue});
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory,
                                        const std::string& eventDimension, int eventValue) {
    // The cast selects the 64-bit overload; without it this method would call itself without end.
    LogEvent(eventCategory, eventDimension, static_cast<std::int64_t>(eventValue));
}

// The LogCustomEvent family adds no rules of its own: each overload fills in a default parameter
// name where none is given and hands over to LogEvent.
void FirebaseAnalyticsManager::LogCustomEvent(const std::string& eventCategory) {
    LogEvent(eventCategory);
}

void FirebaseAnalyticsManager::LogCustomEvent(const std::string& eventCategory,
                                              const std::string& eventValue) {
    LogEvent(eventCategory, kTypeParameter, eventValue);
}

void FirebaseAnalyticsManager::LogCustomEvent(const std::string& eventCategory, float eventValue) {
    LogEvent(eventCategory, kValueParameter, static_cast<double>(eventValue));
}

void FirebaseAnalyticsManager::LogCustomEvent(const std::string& eventCategory, int eventValue) {
    LogEvent(eventCategory, kValueParameter, static_cast<std::int64_t>(eventValue));
}

void FirebaseAnalyticsManager::LogCustomEvent(const std::string& eventCategory,
                                              const std::string& eventDimension,
                                              const std::string& eventValue) {
    LogEvent(eventCategory, eventDimension, eventValue);
}

void FirebaseAnalyticsManager::LogCustomEvent(const std::string& eventCategory,
                                              const std::string& eventMetric, int eventValue) {
    LogEvent(eventCategory, eventMetric, static_cast<std::int64_t>(eventValue));
}

void FirebaseAnalyticsManager::LogCustomEvent(const std::string& eventCategory,
                                              const std::string& eventMetric, float eventValue) {
    LogEvent(eventCategory, eventMetric, static_cast<double>(eventValue));
}

void FirebaseAnalyticsManager::LogScreen(const std::string& screenName) {
    // Screen names go through the same formatting as other text values, so "Main Menu" is reported
    // as "main_menu".
    SendEvent(services::Analytics::kEventScreenView,
              Parameter{services::Analytics::kParameterScreenName, screenName});
}

// ---------------------------------------------------------------- crash reporter

void FirebaseAnalyticsManager::LogError(const std::string& errorMessage) {
    if (errorMessage.empty()) return;
    if (!Ready()) {
        FirebaseManager::AddToInitialiseQueue([errorMessage] { LogError(errorMessage); });
        return;
    }
    // The message is passed on as written, with no change of case and no length limit applied
    // here.
    services::Crashlytics::Log(errorMessage);
}

void FirebaseAnalyticsManager::LogException(const std::exception& exceptionMessage) {
    // Type and text are taken before the readiness test, while the exception is certain to exist,
    // and serve both paths.
    std::string type = TypeName(exceptionMessage);
    std::string message = exceptionMessage.what();
    if (!Ready()) {
        // The exception itself may be gone by then: its type and text wait instead.
        FirebaseManager::AddToInitialiseQueue([type, message] {
            // If Firebase is still not ready when the queue runs, the report is dropped and not
            // queued again.
            if (Ready()) services::Crashlytics::LogException(type, message);
        });
        return;
    }
    services::Crashlytics::LogException(std::move(type), std::move(message));
}

// ---------------------------------------------------------------- user

void FirebaseAnalyticsManager::SendUserProperty(const std::string& propertyName,
                                                const std::string& propertyValue) {
    if (propertyName.empty() || propertyValue.empty()) return;
    if (!Ready()) {
        FirebaseManager::AddToInitialiseQueue(
            [propertyName, propertyValue] { SendUserProperty(propertyName, propertyValue); });
        return;
    }
    std::string name = Normalised(propertyName, FormatType::UserPropertyName);
    std::string value = Normalised(propertyValue, FormatType::UserPropertyValue);
    // The reserved list for events also guards property names. Its longest entry has 23
    // characters, so the 24-character cut does not keep a reserved name from matching.
    if (IsReserved(name)) return;
    // Analytics must come first: the next call moves both strings away.
    services::Analytics::SetUserProperty(name, value);
    services::Crashlytics::SetCustomKey(std::move(name), std::move(value));
}

void FirebaseAnalyticsManager::SetUserProperty(const std::string& propertyName,
                                               const std::string& propertyValue) {
    SendUserProperty(propertyName, propertyValue);
}

void FirebaseAnalyticsManager::SetUserProperty(const std::string& propertyName,
                                               double propertyValue) {
    // Numbers are stored as text and then formatted like any other property value, where dots are
    // kept, so 0.5 stays "0.5".
    SendUserProperty(propertyName, DecimalText(propertyValue));
}

void FirebaseAnalyticsManager::SetUserProperty(const std::string& propertyName,
                                               std::int64_t propertyValue) {
    SendUserProperty(propertyName, std::to_string(propertyValue));
}

void FirebaseAnalyticsManager::SendUserId(const std::string& userId) {
    if (userId.empty()) return;
    if (!Ready()) {
        FirebaseManager::AddToInitialiseQueue([userId] { SendUserId(userId); });
        return;
    }
    // The id is sent exactly as given, since changing its case or length could make two users look
    // alike.
    services::Analytics::SetUserId(userId);
    services::Crashlytics::SetUserId(userId);
}

void FirebaseAnalyticsManager::SetUserId(const std::string& userId) {
    SendUserId(userId);
}

void FirebaseAnalyticsManager::ChangeUserId(const std::string& userId) {
    if (userId.empty()) return;
    engine::PlayerPrefs::SetString(Keys::firebase_user_id, userId);
    engine::PlayerPrefs::Save();  // stored before it is sent, as at first start
    // The copy in memory must follow the stored one, because OnAnalyticsInitialised sends it.
    // Without this line, an id changed before start-up would be followed by the old one.
    if (FirebaseManager::instance) FirebaseManager::instance->persistantUserId = userId;
    SendUserId(userId);
}

void FirebaseAnalyticsManager::SetAnalyticsEnabled(bool wantEnabled) {
    if (!Ready()) {
        // Only the wanted state is captured, so a choice made before start-up is applied once
        // Firebase is ready.
        FirebaseManager::AddToInitialiseQueue([wantEnabled] { SetAnalyticsEnabled(wantEnabled); });
        return;
    }
    services::Analytics::SetAnalyticsCollectionEnabled(wantEnabled);
}

void FirebaseAnalyticsManager::SetCrashlyticsEnabled(bool wantEnabled) {
    if (!Ready()) {
        FirebaseManager::AddToInitialiseQueue(
            [wantEnabled] { SetCrashlyticsEnabled(wantEnabled); });
        return;
    }
    services::Crashlytics::SetCrashlyticsCollectionEnabled(wantEnabled);
}

// ---------------------------------------------------------------- lifecycle

void FirebaseAnalyticsManager::Awake() {
    engine::Ref<FirebaseAnalyticsManager> self(this);
    // The handler tests self because the signal may come after this object has gone.
    initialisedSubscription_ = FirebaseManager::OnFirebaseInitialised.Subscribe([self] {
        if (self) self->OnAnalyticsInitialised();
    });
    lowMemorySubscription_ = engine::Application::AddLowMemoryListener(
        [] { LogEvent(QuartoEventCategory::QuartoScripts::LOW_MEMORY_WARNING); });
}

void FirebaseAnalyticsManager::OnDestroy() {
    // Needed for an object destroyed before Firebase is ready, when the handler has not yet
    // removed itself.
    FirebaseManager::OnFirebaseInitialised.Unsubscribe(initialisedSubscription_);
    engine::Application::RemoveLowMemoryListener(lowMemorySubscription_);
}

void FirebaseAnalyticsManager::OnAnalyticsInitialised() {
    // Unsubscribing first makes the start-up work run once for this object, even if the signal is
    // raised again.
    FirebaseManager::OnFirebaseInitialised.Unsubscribe(initialisedSubscription_);
    // The user id goes out before the app-open event, so the event is logged with the id already
    // set. An empty id is skipped by SendUserId.
    if (FirebaseManager::instance) SetUserId(FirebaseManager::instance->persistantUserId);
    LogEvent(QuartoEventCategory::FirebaseDefaultEvents::APP_OPEN);
}
