#pragma once
// The platform's secure settings as the native runtime offers them:
// android.provider.Settings$Secure.getString(contentResolver, name). "android_id"
// is this app's device id; "advertising_id" the resettable advertising id (a
// UUID made from the same facts). Any other name answers null, as on a device.
namespace services {

class AndroidSecureSettings {
public:
    static constexpr const char* kClassName = "android.provider.Settings$Secure";

    // Loads the class into the native runtime (again, after a reset).
    static void Register();
};

}  // namespace services
