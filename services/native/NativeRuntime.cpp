/*
 * Keeps a table of classes and their static methods, and runs a method only when the caller's
 * result and argument types equal the declared ones. DefineStaticMethod fills the table, FindClass
 * hands out a handle into it, and CallStaticMethod takes that handle. One mutex guards the table
 * and the counters, but it is released before a method body runs. Reset empties the table, so
 * classes have to be defined and looked up again afterwards.
 */
#include "services/native/NativeRuntime.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace services {

class NativeClass {
public:
    std::string name;
    std::map<std::string, NativeMethod, std::less<>> methods;
};

namespace {

struct RuntimeState {
    std::mutex mutex;
    // Each class lives in its own allocation, so a handle keeps pointing at it while other classes
    // are added.
    std::map<std::string, std::unique_ptr<NativeClass>, std::less<>> classes;
    int attachResult = 0;
    int attaches = 0;
    int staticCalls = 0;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

// CallObjectMethod tells objects apart by these ids; the class name there serves only the error
// text.
constexpr int kActivityId = 1;
constexpr int kContextId = 2;
constexpr int kContentResolverId = 3;

std::string SignatureText(NativeSignatureType t) {
    if (t.type != NativeType::Array) return NativeTypeName(t.type);
    return std::string(NativeTypeName(t.element)) + "[]";
}

// Types must be equal, with no widening: an int argument does not fit a long parameter, and arrays
// must also agree on their element type.
bool ArgumentsMatch(const NativeMethod& method, std::span<const NativeValue> args) {
    if (args.size() != method.parameters.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!(args[i].Signature() == method.parameters[i])) return false;
    return true;
}

}  // namespace

int NativeRuntime::AttachCurrentThread() {
    std::lock_guard lock(State().mutex);
    // Counted even when attachResult reports a failure.
    ++State().attaches;
    return State().attachResult;
}

int NativeRuntime::DetachCurrentThread() {
    return 0;
}

std::optional<NativeObject> NativeRuntime::GetStaticObjectField(const std::string& className,
                                                                const std::string& fieldName) {
    if (className == kPlayerClass && fieldName == kCurrentActivityField)
        return NativeObject{kActivityId, kPlayerClass};
    engine::Debug::LogError("NativeRuntime: no static field " + className + "." + fieldName);
    return std::nullopt;
}

std::optional<NativeObject> NativeRuntime::CallObjectMethod(const NativeObject& target,
                                                            const std::string& methodName) {
    if (target.id == kActivityId && methodName == "getApplicationContext")
        return NativeObject{kContextId, "android.app.Application"};
    if ((target.id == kActivityId || target.id == kContextId) && methodName == "getContentResolver")
        return NativeObject{kContentResolverId, "android.content.ContentResolver"};
    engine::Debug::LogError("NativeRuntime: no method " + methodName + " on " + target.className);
    return std::nullopt;
}

NativeClassHandle NativeRuntime::FindClass(const std::string& className) {
    std::lock_guard lock(State().mutex);
    auto it = State().classes.find(className);
    // The handle is a bare pointer to a class the table owns; it is good until Reset.
    return it == State().classes.end() ? nullptr : it->second.get();
}

NativeValue NativeRuntime::CallStaticMethod(NativeClassHandle target, const std::string& methodName,
                                            NativeSignatureType result,
                                            std::span<const NativeValue> args) {
    if (target == nullptr) return {};
    const NativeMethod* method = nullptr;
    {
        std::lock_guard lock(State().mutex);
        // Calls that fail the checks below count too; one with a null handle, turned away above,
        // does not.
        ++State().staticCalls;
        auto it = target->methods.find(methodName);
        // Map entries stay put when others are added, so the pointer remains usable after the lock
        // is released, as long as no Reset comes in between.
        if (it != target->methods.end()) method = &it->second;
    }
    if (method == nullptr) {
        engine::Debug::LogError("NativeRuntime: NoSuchMethodError: " + target->name + "." +
                                methodName);
        return {};
    }
    if (!(method->result == result) || !ArgumentsMatch(*method, args)) {
        engine::Debug::LogError("NativeRuntime: NoSuchMethodError: " + target->name + "." +
                                methodName + " does not take these arguments or return " +
                                SignatureText(result));
        return {};
    }
    // The lock is free by now, so a body may call back into the runtime; a method without a body
    // answers null.
    return method->body ? method->body(args) : NativeValue{};
}

void NativeRuntime::DefineStaticMethod(const std::string& className, const std::string& methodName,
                                       NativeMethod method) {
    std::lock_guard lock(State().mutex);
    // Indexing inserts an empty pointer for a new name, which the next lines fill. A known class
    // keeps its other methods, and a method of the same name is overwritten.
    auto& entry = State().classes[className];
    if (!entry) {
        entry = std::make_unique<NativeClass>();
        entry->name = className;
    }
    entry->methods[methodName] = std::move(method);
}

bool NativeRuntime::HasClass(const std::string& className) {
    return FindClass(className) != nullptr;
}

void NativeRuntime::SetAttachResult(int code) {
    std::lock_guard lock(State().mutex);
    State().attachResult = code;
}

int NativeRuntime::AttachCount() {
    std::lock_guard lock(State().mutex);
    return State().attaches;
}

int NativeRuntime::StaticCallCount() {
    std::lock_guard lock(State().mutex);
    return State().staticCalls;
}

void NativeRuntime::Reset() {
    std::lock_guard lock(State().mutex);
    State().classes.clear();
    State().attachResult = 0;
    State().attaches = 0;
    State().staticCalls = 0;
}

}  // namespace services
