#pragma once
// The one gate between the game and the publisher's native library: device
// facts, installed packages, toasts and a text overlay, vibration and local
// notifications. Every operation is class-level: it takes the runtime handles
// on first use (before it reads them, so even the very first call reaches the
// library), calls one static method of one native class by name and turns the
// answer into a plain value. The component only makes sure the set-up
// runs at start; a second one removes itself.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/native/NativeTypeCode.h"
#include "services/native/NativeRuntime.h"

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

class QuartoCore : public engine::Component {
public:
    static constexpr const char* kAppInfoClass = "com.quarto.quartocore.AppInfo";
    static constexpr const char* kLocalNotificationsClass =
        "com.quarto.quartocore.LocalNotifications";
    static constexpr const char* kSystemInfoClass = "com.quarto.quartocore.SystemInfo";
    static constexpr const char* kToastsClass = "com.quarto.quartocore.Toasts";
    static constexpr const char* kVibrationClass = "com.quarto.quartocore.Vibration";

    static bool isPluginInterfaceReady;
    static std::optional<services::NativeObject> activity;
    static std::optional<services::NativeObject> context;
    static services::NativeClassHandle appInfo;
    static services::NativeClassHandle localNotifications;
    static services::NativeClassHandle systemInfo;
    static services::NativeClassHandle toasts;
    static services::NativeClassHandle vibration;
    static bool isJNISetup;

    using Args = std::vector<services::NativeValue>;

    static void SetupJavaNativeInterfaceIfNotSetup();
    static bool AttachCurrentThread(int& e);
    static void DetachCurrentThread();
    // Calls a static method that answers nothing; without a class it does nothing.
    static void CallStatic(services::NativeClassHandle targetClass, const std::string& methodName,
                           const Args& args = {});
    // Calls a static method through the runtime's call for T's type code. Texts and arrays are
    // asked for as std::optional (null when there is no answer); other types answer their
    // default when the call cannot be made.
    template <class T>
    static T CallStatic(services::NativeClassHandle targetClass, const std::string& methodName,
                        const Args& args = {});

    static void DoHapticFeedback(float strength, bool overrideSystemSettings);
    static void DoVibration(std::int64_t milliseconds, float strength);
    static void DoControllerVibration(bool useLowFrequencyMotor, std::int64_t milliseconds,
                                      float strength);
    static void StopVibration();
    static void StopControllerVibration();
    static std::int64_t GetAppInstallTimestamp();
    static std::optional<std::string> GetPackageList(const std::string& searchString);
    static std::string GetDeveloperDeviceId() { return ""; }
    static std::int64_t GetMillisecondsSinceBoot();
    static int GetAndroidAPILevel();
    static bool DeviceHasNotch();
    static ScreenRect GetScreenSafeArea(bool avoidNavigationBar);
    static int GetScreenWidth();
    static int GetScreenHeight();
    static void OpenSettingsApp();
    static int GetDensity();
    static float GetXDPI();
    static float GetYDPI();
    static std::int64_t GetUsedMemory();
    static std::int64_t GetTotalMemory();
    static std::int64_t GetMaxMemory();
    static std::int64_t GetFreeMemory();
    static bool IsAndroidTV();
    static void DisplayToastMessage(const std::string& toastMessage, int seconds);
    static void DisplayToastMessage(const std::string& toastMessage, bool longShowTime);
    static void CancelToastMessage();
    static void ShowTextOverlay(const std::string& message, int fontSize, float backgroundOpacity);
    static void HideTextOverlay();
    static void CreateNotificationGroup(const std::string& groupId, const std::string& groupName);
    static void CreateNotificationChannel(const std::string& channelId, const std::string& groupId,
                                          const std::string& channelName,
                                          const std::string& channelDescription,
                                          bool showOnStatusBar, bool playSound, bool showHeadsUp);
    static void SendNotification(int notificationId, const std::string& channelId,
                                 const std::string& messageTitle, const std::string& messageBody,
                                 int sendAfterSeconds, const std::string& smallIconName,
                                 const std::string& largeIconName, bool dismissAfterTapped);
    static void CancelNotification(int notificationId);
    static std::optional<std::string> GetLaunchIntentExtras();

    // value * factor to the nearest int (halves to the even one), clamped to [low, high].
    static int ScaleToNativeInt(float value, float factor, int low, int high);
    // The engine's own safe area: the whole screen as the window reports it.
    static ScreenRect EngineSafeArea();
    // The class-level state back to that of a fresh process (tests start several runs).
    static void ResetClassState();

    void Awake() override;

private:
    static services::NativeValue Activity();
    static services::NativeValue Context();
    template <class T>
    static T Convert(const services::NativeValue& value);
};

template <class T>
T QuartoCore::Convert(const services::NativeValue& value) {
    using namespace native_types;
    if constexpr (Nullable<T>::value) {
        using Inner = typename Nullable<T>::Inner;
        if constexpr (ArrayOf<Inner>::value) {
            using E = typename ArrayOf<Inner>::Element;
            auto* elements = std::get_if<std::vector<services::NativeValue>>(&value.data);
            if (!elements) return std::nullopt;
            Inner out;
            out.reserve(elements->size());
            for (const auto& element : *elements) {
                const E* item = std::get_if<E>(&element.data);
                out.push_back(item ? *item : E{});
            }
            return out;
        } else {
            const Inner* inner = std::get_if<Inner>(&value.data);
            return inner ? T(*inner) : T(std::nullopt);
        }
    } else {
        const T* result = std::get_if<T>(&value.data);
        return result ? *result : T{};
    }
}

template <class T>
T QuartoCore::CallStatic(services::NativeClassHandle targetClass, const std::string& methodName,
                         const Args& args) {
    SetupJavaNativeInterfaceIfNotSetup();
    constexpr services::NativeSignatureType result = native_types::ResultSignature<T>();
    if constexpr (result.type == services::NativeType::Void) {
        return T{};  // not a type the runtime can answer with
    } else {
        if (targetClass == nullptr) return T{};
        return Convert<T>(
            services::NativeRuntime::CallStaticMethod(targetClass, methodName, result, args));
    }
}
