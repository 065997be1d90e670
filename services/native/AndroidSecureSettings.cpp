/*
 * Defines one static method, getString, in the native runtime and answers it from the app-scoped
 * device id. Callers reach it through the runtime's static call, which matches the two arguments
 * to the declared types before the lambda runs. Unknown names and a missing id both come back as
 * null.
 */
#include "services/native/AndroidSecureSettings.h"

#include <string>

#include "engine/core/Application.h"
#include "services/native/NativeRuntime.h"
#include "services/native/SystemFacts.h"

namespace services {
namespace {

std::string AdvertisingId(const std::string& deviceId) {
    // Two app-scoped ids (of the app and of the advertising service) make the 32 digits.
    std::string digits = deviceId + SystemFacts::AppScopedDeviceId("com.google.android.gms.ads");
    // Unless the two ids add up to 32 characters the result is empty, which getString turns into
    // null; the cuts below give groups of 8, 4, 4, 4 and 12.
    if (digits.size() != 32) return "";
    return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" +
           digits.substr(16, 4) + "-" + digits.substr(20);
}

}  // namespace

void AndroidSecureSettings::Register() {
    NativeMethod getString;
    getString.parameters = {{NativeType::Object}, {NativeType::String}};
    getString.result = {NativeType::String};
    getString.body = [](std::span<const NativeValue> args) -> NativeValue {
        const std::string& name = std::get<std::string>(args[1].data);
        std::string id = SystemFacts::AppScopedDeviceId(engine::Application::identifier());
        if (id.empty()) return {};
        if (name == "android_id") return NativeValue(id);
        if (name == "advertising_id") {
            std::string ad = AdvertisingId(id);
            return ad.empty() ? NativeValue{} : NativeValue(ad);
        }
        return {};
    };
    NativeRuntime::DefineStaticMethod(kClassName, "getString", std::move(getString));
}

}  // namespace services
