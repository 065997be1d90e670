#pragma once
// The desktop stand-in of the publisher's native Android library: its five
// classes (AppInfo, LocalNotifications, SystemInfo, Toasts, Vibration) with
// their static methods, loaded into the native runtime stand-in. Screen facts
// come from DisplayInfo, memory and clocks from the operating system, the
// installed packages from services.json ("installed_packages"); toasts and the
// overlay go to ScreenMessages, notifications to LocalNotificationList,
// vibration and haptics to the log.
namespace services {

class QuartoNativeLibrary {
public:
    static constexpr const char* kAppInfo = "com.quarto.quartocore.AppInfo";
    static constexpr const char* kLocalNotifications = "com.quarto.quartocore.LocalNotifications";
    static constexpr const char* kSystemInfo = "com.quarto.quartocore.SystemInfo";
    static constexpr const char* kToasts = "com.quarto.quartocore.Toasts";
    static constexpr const char* kVibration = "com.quarto.quartocore.Vibration";

    // Loads the five classes (again, replacing any method redefined since).
    static void Register();
};

}  // namespace services
