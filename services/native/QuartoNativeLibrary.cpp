/*
 * Fills five classes of the native runtime with static methods, each a small lambda that reads its
 * arguments by position and forwards to the service behind it. Register runs one function per
 * class, and these go through Define with the parameter and result types the runtime will compare.
 * The lambdas hold no state of their own: screen facts, configuration and messages are fetched or
 * passed on at the moment of the call.
 */
#include "services/native/QuartoNativeLibrary.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/config/ServicesConfig.h"
#include "services/native/DisplayInfo.h"
#include "services/native/LocalNotificationList.h"
#include "services/native/NativeRuntime.h"
#include "services/native/ScreenMessages.h"
#include "services/native/SystemFacts.h"

namespace services {
namespace {

using Args = std::span<const NativeValue>;

// A caller's types must equal these exactly; kInt and kLong are not interchangeable. Only
// kIntArray sets an element type, the others leave it Void.
constexpr NativeSignatureType kVoid{NativeType::Void};
constexpr NativeSignatureType kObject{NativeType::Object};
constexpr NativeSignatureType kString{NativeType::String};
constexpr NativeSignatureType kBool{NativeType::Boolean};
constexpr NativeSignatureType kInt{NativeType::Int32};
constexpr NativeSignatureType kLong{NativeType::Int64};
constexpr NativeSignatureType kFloat{NativeType::Single};
constexpr NativeSignatureType kIntArray{NativeType::Array, NativeType::Int32};

// The runtime checked the types before the call, so the reads cannot fail.
template <class T>
const T& At(Args args, std::size_t i) {
    // Each type occurs once in the variant, so std::get can pick by type; asking for a type other
    // than the one held would throw std::bad_variant_access. Index and type in a lambda therefore
    // have to follow the parameter list given to Define.
    return std::get<T>(args[i].data);
}
const std::string& Text(Args args, std::size_t i) {
    return At<std::string>(args, i);
}
std::int32_t Int(Args args, std::size_t i) {
    return At<std::int32_t>(args, i);
}
std::int64_t Long(Args args, std::size_t i) {
    return At<std::int64_t>(args, i);
}
bool Bool(Args args, std::size_t i) {
    return At<bool>(args, i);
}

// The runtime checks the declared result against what the caller asks for, but not the value the
// body returns, so each body has to produce the declared type itself.
void Define(const char* cls, const char* name, std::vector<NativeSignatureType> parameters,
            NativeSignatureType result, std::function<NativeValue(Args)> body) {
    NativeRuntime::DefineStaticMethod(cls, name, {std::move(parameters), result, std::move(body)});
}

std::string PackageList(const std::string& searchString) {
    std::string list;
    // rfind with position 0 tests for a prefix. With "com.a.x", "com.b" and "com.a.y" installed,
    // searching "com.a" gives "com.a.x,com.a.y,": the last name keeps its comma. An empty search
    // lists every package, and no match gives an empty string rather than null.
    for (const std::string& package : ServicesConfig::LoadCurrent().installedPackages)
        if (package.rfind(searchString, 0) == 0) list += package + ",";
    return list;
}

void RegisterAppInfo() {
    const char* c = QuartoNativeLibrary::kAppInfo;
    Define(c, "GetInstallTimestamp", {kObject}, kLong, [](Args) {
        return NativeValue(
            SystemFacts::InstallTimestamp(engine::Application::persistentDataPath()));
    });
    // Argument 0 is the object parameter, so the search text is at 1.
    Define(c, "GetPackageList", {kObject, kString}, kString,
           [](Args a) { return NativeValue(PackageList(Text(a, 1))); });
}

void RegisterSystemInfo() {
    const char* c = QuartoNativeLibrary::kSystemInfo;
    // Asks DisplayInfo anew on each call, so a provider set after Register is still used.
    auto facts = [] { return DisplayInfo::Current(); };
    Define(c, "GetMillisecondsSinceBoot", {}, kLong,
           [](Args) { return NativeValue(SystemFacts::MillisecondsSinceBoot()); });
    // The explicit int32_t selects the variant alternative that kInt declares.
    Define(c, "GetAPILevel", {}, kInt, [](Args) { return NativeValue(std::int32_t{0}); });
    Define(c, "HasNotchCutout", {kObject, kObject}, kBool,
           [facts](Args) { return NativeValue(facts().hasNotch); });
    Define(c, "GetSafeZone", {kObject, kObject, kBool}, kIntArray, [facts](Args) {
        // One snapshot serves all four numbers, so they come from the same answer of the provider.
        DisplayFacts f = facts();
        std::vector<NativeValue> zone = {f.safeX, f.safeY, f.safeWidth, f.safeHeight};
        // The element type has to be passed along: the one-argument constructor would leave it
        // Void, and the value's signature would no longer equal kIntArray.
        return NativeValue(std::move(zone), NativeType::Int32);
    });
    Define(c, "GetWidth", {kObject, kObject}, kInt,
           [facts](Args) { return NativeValue(std::int32_t{facts().width}); });
    Define(c, "GetHeight", {kObject, kObject}, kInt,
           [facts](Args) { return NativeValue(std::int32_t{facts().height}); });
    Define(c, "OpenSettingsApp", {kObject, kObject}, kVoid, [](Args) {
        engine::Debug::Log("Native: the system settings would open here");
        return NativeValue();
    });
    Define(c, "GetDensity", {kObject}, kInt,
           [facts](Args) { return NativeValue(std::int32_t{facts().densityDpi}); });
    Define(c, "GetXDPI", {kObject}, kFloat, [facts](Args) { return NativeValue(facts().xdpi); });
    Define(c, "GetYDPI", {kObject}, kFloat, [facts](Args) { return NativeValue(facts().ydpi); });
    Define(c, "GetUsedMemory", {}, kLong,
           [](Args) { return NativeValue(SystemFacts::UsedMemory()); });
    Define(c, "GetTotalMemory", {}, kLong,
           [](Args) { return NativeValue(SystemFacts::TotalMemory()); });
    Define(c, "GetMaxMemory", {}, kLong,
           [](Args) { return NativeValue(SystemFacts::MaxMemory()); });
    Define(c, "GetFreeMemory", {}, kLong,
           [](Args) { return NativeValue(SystemFacts::FreeMemory()); });
    Define(c, "IsAndroidTV", {kObject}, kBool, [](Args) { return NativeValue(false); });
}

void RegisterToasts() {
    const char* c = QuartoNativeLibrary::kToasts;
    Define(c, "ShowToast", {kObject, kString, kBool}, kVoid, [](Args a) {
        ScreenMessages::ShowToast(Text(a, 1), Bool(a, 2));
        return NativeValue();
    });
    Define(c, "HideToast", {}, kVoid, [](Args) {
        ScreenMessages::HideToast();
        return NativeValue();
    });
    // Font size and alpha are both ints, so the type check cannot catch a swap; the size comes
    // first.
    Define(c, "ShowTextOverlay", {kObject, kString, kInt, kInt}, kVoid, [](Args a) {
        ScreenMessages::ShowTextOverlay(Text(a, 1), Int(a, 2), Int(a, 3));
        return NativeValue();
    });
    Define(c, "HideTextOverlay", {kObject}, kVoid, [](Args) {
        ScreenMessages::HideTextOverlay();
        return NativeValue();
    });
}

void RegisterVibration() {
    const char* c = QuartoNativeLibrary::kVibration;
    Define(c, "DoHapticFeedback", {kObject, kObject, kInt, kBool}, kVoid, [](Args a) {
        engine::Debug::Log("Haptic feedback: level " + std::to_string(Int(a, 2)) +
                           (Bool(a, 3) ? ", over the system setting" : ""));
        return NativeValue();
    });
    Define(c, "DoVibrate", {kObject, kLong, kInt}, kVoid, [](Args a) {
        engine::Debug::Log("Vibration: " + std::to_string(Long(a, 1)) + " ms at amplitude " +
                           std::to_string(Int(a, 2)));
        return NativeValue();
    });
    Define(c, "DoControllerVibrate", {kBool, kLong, kInt}, kVoid, [](Args a) {
        engine::Debug::Log(std::string("Controller vibration (") + (Bool(a, 0) ? "low" : "high") +
                           " frequency motor): " + std::to_string(Long(a, 1)) +
                           " ms at amplitude " + std::to_string(Int(a, 2)));
        return NativeValue();
    });
    Define(c, "StopVibrate", {}, kVoid, [](Args) {
        engine::Debug::Log("Vibration: stopped");
        return NativeValue();
    });
}

void RegisterLocalNotifications() {
    const char* c = QuartoNativeLibrary::kLocalNotifications;
    Define(c, "CreateNotificationGroup", {kObject, kString, kString}, kVoid, [](Args a) {
        LocalNotificationList::CreateGroup(Text(a, 1), Text(a, 2));
        return NativeValue();
    });
    Define(c, "CreateNotificationChannel",
           {kObject, kString, kString, kString, kString, kBool, kBool, kBool}, kVoid, [](Args a) {
               // Only the id, group and name are used. The fourth string and the three flags are
               // declared so that a caller's argument list matches, and are then dropped.
               LocalNotificationList::CreateChannel(Text(a, 1), Text(a, 2), Text(a, 3));
               return NativeValue();
           });
    Define(c, "SendNotification",
           {kObject, kObject, kInt, kString, kString, kString, kInt, kString, kString, kBool},
           kVoid, [](Args a) {
               // Fills LocalNotification by position, starting after the two objects: id, channel,
               // title, body, delay in seconds, small icon, large icon, dismiss flag. Reordering
               // the struct's text fields would still compile and mix them up.
               LocalNotificationList::Send({Int(a, 2), Text(a, 3), Text(a, 4), Text(a, 5),
                                            Int(a, 6), Text(a, 7), Text(a, 8), Bool(a, 9)});
               return NativeValue();
           });
    Define(c, "CancelNotification", {kObject, kObject, kInt}, kVoid, [](Args a) {
        LocalNotificationList::Cancel(Int(a, 2));
        return NativeValue();
    });
    Define(c, "GetLaunchIntentExtras", {kObject}, kString,
           [](Args) { return NativeValue(ServicesConfig::LoadCurrent().launchIntentExtras); });
}

}  // namespace

void QuartoNativeLibrary::Register() {
    // The order is free, as each call fills a different class. After NativeRuntime::Reset this has
    // to run again before the classes can be found.
    RegisterAppInfo();
    RegisterLocalNotifications();
    RegisterSystemInfo();
    RegisterToasts();
    RegisterVibration();
}

}  // namespace services
