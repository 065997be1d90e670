/*
 * Turns plain C++ calls into calls of static Java methods. An operation makes sure set-up has run,
 * packs its arguments in the order the Java method takes them, and hands them to CallStatic with
 * one of the class handles. Handles and flags are static, so they are shared by all callers and
 * outlive the component. Operations with a result use the templated CallStatic, whose type
 * argument picks both the Java return type and the default given when there is no class.
 */
#include "game/native/QuartoCore.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "services/native/DisplayInfo.h"

using services::NativeRuntime;
using services::NativeValue;

// Only marks that a component has already awoken; whether calls can be made depends on isJNISetup
// and the handles.
bool QuartoCore::isPluginInterfaceReady = false;
// Both stay empty until set-up; Activity() and Context() wrap them for argument lists.
std::optional<services::NativeObject> QuartoCore::activity;
std::optional<services::NativeObject> QuartoCore::context;
services::NativeClassHandle QuartoCore::appInfo = nullptr;
services::NativeClassHandle QuartoCore::localNotifications = nullptr;
services::NativeClassHandle QuartoCore::systemInfo = nullptr;
services::NativeClassHandle QuartoCore::toasts = nullptr;
services::NativeClassHandle QuartoCore::vibration = nullptr;
bool QuartoCore::isJNISetup = false;

// ---------------------------------------------------------------- set-up

void QuartoCore::SetupJavaNativeInterfaceIfNotSetup() {
    if (isJNISetup) return;
    // A failed attach leaves isJNISetup false, so the next operation tries again and logs again.
    // Until one succeeds the class handles stay null and operations do nothing or give their
    // defaults.
    int e = 0;
    if (!AttachCurrentThread(e)) {
        engine::Debug::LogError(
            "Failed to setup the QuartoCore JNI! Could not attach current thread to Java VM (" +
            std::to_string(e) + ")");
        return;
    }
    // The activity has to come first, because the application context is asked of it. Without an
    // activity the context stays empty as well.
    activity = NativeRuntime::GetStaticObjectField(NativeRuntime::kPlayerClass,
                                                   NativeRuntime::kCurrentActivityField);
    if (activity) context = NativeRuntime::CallObjectMethod(*activity, "getApplicationContext");
    appInfo = NativeRuntime::FindClass(kAppInfoClass);
    localNotifications = NativeRuntime::FindClass(kLocalNotificationsClass);
    systemInfo = NativeRuntime::FindClass(kSystemInfoClass);
    toasts = NativeRuntime::FindClass(kToastsClass);
    vibration = NativeRuntime::FindClass(kVibrationClass);
    // A null class handle does not hold this back: operations on that class are skipped, and the
    // lookup is not repeated until ResetClassState.
    isJNISetup = true;
}

// Hands the runtime's raw code out through e so that the caller can log it; a negative code means
// failure.
bool QuartoCore::AttachCurrentThread(int& e) {
    e = NativeRuntime::AttachCurrentThread();
    return e >= 0;
}

void QuartoCore::DetachCurrentThread() {
    NativeRuntime::DetachCurrentThread();
}

void QuartoCore::CallStatic(services::NativeClassHandle targetClass, const std::string& methodName,
                            const Args& args) {
    // targetClass was copied before this body began, so set-up here cannot fill it in. That is why
    // the operations below run set-up before they name a handle.
    SetupJavaNativeInterfaceIfNotSetup();
    if (targetClass == nullptr) return;
    // Void is the real Java return type here; in the templated version it marks a type that cannot
    // be asked for.
    NativeRuntime::CallStaticMethod(targetClass, methodName, {services::NativeType::Void}, args);
}

// An empty value still takes its place in the argument list, so the arguments after it do not
// shift.
NativeValue QuartoCore::Activity() {
    return activity ? NativeValue(*activity) : NativeValue();
}

NativeValue QuartoCore::Context() {
    return context ? NativeValue(*context) : NativeValue();
}

// Flags and handles must be cleared together: with isJNISetup left true, set-up would return at
// once and the handles would stay null.
void QuartoCore::ResetClassState() {
    isPluginInterfaceReady = false;
    activity.reset();
    context.reset();
    appInfo = localNotifications = systemInfo = toasts = vibration = nullptr;
    isJNISetup = false;
}

void QuartoCore::Awake() {
    // A duplicate runs on after Destroy, but the lines below use only static state, not this
    // object.
    if (isPluginInterfaceReady) engine::Destroy(this);
    isPluginInterfaceReady = true;
    SetupJavaNativeInterfaceIfNotSetup();
}

// ---------------------------------------------------------------- conversions

int QuartoCore::ScaleToNativeInt(float value, float factor, int low, int high) {
    // With factor 255 and limits 1 to 255, a strength of 0 is raised to 1 and a strength of 2
    // gives 510, cut to 255.
    float scaled = value * factor;
    // Clamped before the conversion: a huge or undefined strength must not overflow the int.
    if (std::isnan(scaled)) return low;
    // Infinities end at a limit here. NaN had to be handled earlier, since comparisons with it are
    // false and clamp would pass it through.
    scaled = std::clamp(scaled, static_cast<float>(low), static_cast<float>(high));
    // In the default rounding mode 127.5 becomes 128 but 2.5 becomes 2, where std::round would
    // give 3.
    return static_cast<int>(std::nearbyint(scaled));
}

// The fallback of GetScreenSafeArea when the native library gives no usable rectangle.
ScreenRect QuartoCore::EngineSafeArea() {
    services::DisplayFacts facts = services::DisplayInfo::Current();
    return {static_cast<float>(facts.safeX), static_cast<float>(facts.safeY),
            static_cast<float>(facts.safeWidth), static_cast<float>(facts.safeHeight)};
}

// ---------------------------------------------------------------- vibration

void QuartoCore::DoHapticFeedback(float strength, bool overrideSystemSettings) {
    // Needed although CallStatic runs set-up too: the handle, Activity() and Context() are read
    // before CallStatic is entered, so without this line the first call would pass null and empty
    // values. The same holds for the operations below.
    SetupJavaNativeInterfaceIfNotSetup();
    // Strength becomes a step from 1 to 4: 0.6 gives 2.4, sent as 2.
    CallStatic(
        vibration, "DoHapticFeedback",
        {Activity(), Context(), ScaleToNativeInt(strength, 4, 1, 4), overrideSystemSettings});
}

void QuartoCore::DoVibration(std::int64_t milliseconds, float strength) {
    SetupJavaNativeInterfaceIfNotSetup();
    // Strength 0 is still sent as 1, so stopping takes StopVibration rather than a zero strength.
    CallStatic(vibration, "DoVibrate",
               {Context(), milliseconds, ScaleToNativeInt(strength, 255, 1, 255)});
}

void QuartoCore::DoControllerVibration(bool useLowFrequencyMotor, std::int64_t milliseconds,
                                       float strength) {
    SetupJavaNativeInterfaceIfNotSetup();
    // One call drives one motor; running both takes two calls.
    CallStatic(vibration, "DoControllerVibrate",
               {useLowFrequencyMotor, milliseconds, ScaleToNativeInt(strength, 255, 1, 255)});
}

void QuartoCore::StopVibration() {
    SetupJavaNativeInterfaceIfNotSetup();
    CallStatic(vibration, "StopVibrate");
}

void QuartoCore::StopControllerVibration() {
    SetupJavaNativeInterfaceIfNotSetup();
    // Stops by sending zero time and zero strength to each motor in turn. The strength skips
    // ScaleToNativeInt, which would raise it to 1, and the explicit types match the 64-bit time
    // and 32-bit strength that DoControllerVibration sends.
    CallStatic(vibration, "DoControllerVibrate", {false, std::int64_t{0}, std::int32_t{0}});
    CallStatic(vibration, "DoControllerVibrate", {true, std::int64_t{0}, std::int32_t{0}});
}

// ---------------------------------------------------------------- app and system facts

std::int64_t QuartoCore::GetAppInstallTimestamp() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<std::int64_t>(appInfo, "GetInstallTimestamp", {Context()});
}

std::optional<std::string> QuartoCore::GetPackageList(const std::string& searchString) {
    SetupJavaNativeInterfaceIfNotSetup();
    // Null means no text came back, which keeps that case apart from an empty list text.
    return CallStatic<std::optional<std::string>>(appInfo, "GetPackageList",
                                                  {Context(), searchString});
}

std::int64_t QuartoCore::GetMillisecondsSinceBoot() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<std::int64_t>(systemInfo, "GetMillisecondsSinceBoot");
}

int QuartoCore::GetAndroidAPILevel() {
    SetupJavaNativeInterfaceIfNotSetup();
    // Gives 0 without the class, which is below every real API level.
    return CallStatic<std::int32_t>(systemInfo, "GetAPILevel");
}

bool QuartoCore::DeviceHasNotch() {
    SetupJavaNativeInterfaceIfNotSetup();
    // False can also mean that the call could not be made.
    return CallStatic<bool>(systemInfo, "HasNotchCutout", {Activity(), Context()});
}

ScreenRect QuartoCore::GetScreenSafeArea(bool avoidNavigationBar) {
    SetupJavaNativeInterfaceIfNotSetup();
    auto zone = CallStatic<std::optional<std::vector<std::int32_t>>>(
        systemInfo, "GetSafeZone", {Activity(), Context(), avoidNavigationBar});
    // Only exactly four numbers count, read as x, y, width, height: {0, 80, 1080, 2200} is an area
    // 1080 wide that starts at y 80. A missing answer or another length falls back to the engine's
    // area.
    if (!zone || zone->size() != 4) return EngineSafeArea();
    const auto& z = *zone;
    return {static_cast<float>(z[0]), static_cast<float>(z[1]), static_cast<float>(z[2]),
            static_cast<float>(z[3])};
}

int QuartoCore::GetScreenWidth() {
    SetupJavaNativeInterfaceIfNotSetup();
    // A result of 0 means there was no answer, so check it before dividing by it; the same goes
    // for the height and density.
    return CallStatic<std::int32_t>(systemInfo, "GetWidth", {Activity(), Context()});
}

int QuartoCore::GetScreenHeight() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<std::int32_t>(systemInfo, "GetHeight", {Activity(), Context()});
}

void QuartoCore::OpenSettingsApp() {
    SetupJavaNativeInterfaceIfNotSetup();
    CallStatic(systemInfo, "OpenSettingsApp", {Activity(), Context()});
}

int QuartoCore::GetDensity() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<std::int32_t>(systemInfo, "GetDensity", {Context()});
}

float QuartoCore::GetXDPI() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<float>(systemInfo, "GetXDPI", {Context()});
}

float QuartoCore::GetYDPI() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<float>(systemInfo, "GetYDPI", {Context()});
}

std::int64_t QuartoCore::GetUsedMemory() {
    SetupJavaNativeInterfaceIfNotSetup();
    // The memory figures are asked for as 64-bit values, since an int ends at 2147483647.
    return CallStatic<std::int64_t>(systemInfo, "GetUsedMemory");
}

std::int64_t QuartoCore::GetTotalMemory() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<std::int64_t>(systemInfo, "GetTotalMemory");
}

std::int64_t QuartoCore::GetMaxMemory() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<std::int64_t>(systemInfo, "GetMaxMemory");
}

std::int64_t QuartoCore::GetFreeMemory() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<std::int64_t>(systemInfo, "GetFreeMemory");
}

bool QuartoCore::IsAndroidTV() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<bool>(systemInfo, "IsAndroidTV", {Context()});
}

// ---------------------------------------------------------------- toasts and overlay

void QuartoCore::DisplayToastMessage(const std::string& toastMessage, int seconds) {
    // The seconds only choose between two show times: 2 gives the short one, 3 the long one. The
    // comparison yields a bool, so this reaches the other overload and does not call itself.
    DisplayToastMessage(toastMessage, seconds > 2);
}

void QuartoCore::DisplayToastMessage(const std::string& toastMessage, bool longShowTime) {
    SetupJavaNativeInterfaceIfNotSetup();
    CallStatic(toasts, "ShowToast", {Context(), toastMessage, longShowTime});
}

void QuartoCore::CancelToastMessage() {
    SetupJavaNativeInterfaceIfNotSetup();
    CallStatic(toasts, "HideToast");
}

void QuartoCore::ShowTextOverlay(const std::string& message, int fontSize,
                                 float backgroundOpacity) {
    SetupJavaNativeInterfaceIfNotSetup();
    // The lower limit is 0, not 1 as for vibration, so the background can be fully transparent;
    // 0.5 is sent as 128.
    CallStatic(toasts, "ShowTextOverlay",
               {Activity(), message, fontSize, ScaleToNativeInt(backgroundOpacity, 255, 0, 255)});
}

void QuartoCore::HideTextOverlay() {
    SetupJavaNativeInterfaceIfNotSetup();
    CallStatic(toasts, "HideTextOverlay", {Activity()});
}

// ---------------------------------------------------------------- local notifications

void QuartoCore::CreateNotificationGroup(const std::string& groupId, const std::string& groupName) {
    // Android wants a group to exist before a channel joins it, and a channel before a
    // notification uses it, so call these three in that order.
    SetupJavaNativeInterfaceIfNotSetup();
    CallStatic(localNotifications, "CreateNotificationGroup", {Context(), groupId, groupName});
}

void QuartoCore::CreateNotificationChannel(const std::string& channelId, const std::string& groupId,
                                           const std::string& channelName,
                                           const std::string& channelDescription,
                                           bool showOnStatusBar, bool playSound, bool showHeadsUp) {
    SetupJavaNativeInterfaceIfNotSetup();
    CallStatic(localNotifications, "CreateNotificationChannel",
               {Context(), channelId, groupId, channelName, channelDescription, showOnStatusBar,
                playSound, showHeadsUp});
}

void QuartoCore::SendNotification(int notificationId, const std::string& channelId,
                                  const std::string& messageTitle, const std::string& messageBody,
                                  int sendAfterSeconds, const std::string& smallIconName,
                                  const std::string& largeIconName, bool dismissAfterTapped) {
    SetupJavaNativeInterfaceIfNotSetup();
    // Context goes before Activity here and in CancelNotification, the reverse of the system
    // calls. Arguments go by position, so keep the order.
    CallStatic(localNotifications, "SendNotification",
               {Context(), Activity(), notificationId, channelId, messageTitle, messageBody,
                sendAfterSeconds, smallIconName, largeIconName, dismissAfterTapped});
}

void QuartoCore::CancelNotification(int notificationId) {
    SetupJavaNativeInterfaceIfNotSetup();
    // Takes the same id that was given to SendNotification.
    CallStatic(localNotifications, "CancelNotification", {Context(), Activity(), notificationId});
}

std::optional<std::string> QuartoCore::GetLaunchIntentExtras() {
    SetupJavaNativeInterfaceIfNotSetup();
    return CallStatic<std::optional<std::string>>(localNotifications, "GetLaunchIntentExtras",
                                                  {Activity()});
}
