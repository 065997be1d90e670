#pragma once
// A desktop stand-in for the Android runtime's virtual machine, as far as the
// game's native bridge uses it: attaching threads, the player's current
// activity and its application context, class handles by name, and calls of
// static methods by name whose arguments and result are checked against the
// method's declared types, as the real runtime does.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/native/NativeValue.h"

namespace services {

struct NativeMethod {
    std::vector<NativeSignatureType> parameters;
    NativeSignatureType result;
    std::function<NativeValue(std::span<const NativeValue>)> body;
};

class NativeClass;
using NativeClassHandle = const NativeClass*;

class NativeRuntime {
public:
    // The engine's player activity class and its static field with the current activity.
    static constexpr const char* kPlayerClass = "com.citydrive.player.PlayerActivity";
    static constexpr const char* kCurrentActivityField = "currentActivity";

    // 0 or more on success, a negative platform code on failure.
    static int AttachCurrentThread();
    static int DetachCurrentThread();
    static std::optional<NativeObject> GetStaticObjectField(const std::string& className,
                                                            const std::string& fieldName);
    // A method of an object that returns an object ("getApplicationContext",
    // "getContentResolver").
    static std::optional<NativeObject> CallObjectMethod(const NativeObject& target,
                                                        const std::string& methodName);
    // Null when no class of that name is loaded.
    static NativeClassHandle FindClass(const std::string& className);

    // The typed static call for one result type (for arrays: `element` is the element type).
    // A missing method or a type mismatch is logged and answers null.
    static NativeValue CallStaticMethod(NativeClassHandle target, const std::string& methodName,
                                        NativeSignatureType result,
                                        std::span<const NativeValue> args);

    // Loading native classes (the library registers its own).
    static void DefineStaticMethod(const std::string& className, const std::string& methodName,
                                   NativeMethod method);
    static bool HasClass(const std::string& className);

    // For tests: the code the next attaches answer, the calls made so far, a fresh runtime.
    static void SetAttachResult(int code);
    static int AttachCount();
    static int StaticCallCount();
    static void Reset();
};

}  // namespace services
