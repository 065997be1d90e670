/*
 * A static front for one settings store that it points to but does not own. Use picks the store
 * and makes the calling thread the owner; each later access goes through ForReading or ForWriting,
 * which turn away other threads. Without a usable store, reads give the caller's default and
 * changes are dropped. The ranged getters also check the type and limits of a saved value, and
 * report a bad one once per key.
 */
#include "engine/store/PlayerPrefs.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <thread>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StringKeyMap.h"

namespace engine {
namespace {

// Atomics only so that a call from a wrong thread is detected cleanly; the facade
// itself is not meant to be shared between threads.
std::atomic<SettingsStore*> currentStore{nullptr};
// A default id means Use has not run yet; OnOwnerThread then accepts any thread.
std::atomic<std::thread::id> ownerThread{};
std::atomic<bool> warnedNoStore{false};
std::atomic<bool> warnedWrongThread{false};
StringKeySet reportedKeys;  // keys whose bad value was logged (main thread only)

// The shortest text that reads back as the same float ("120", "1e+39").
std::string Describe(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

bool OnOwnerThread() {
    std::thread::id owner = ownerThread.load(std::memory_order_relaxed);
    if (owner == std::thread::id() || owner == std::this_thread::get_id()) return true;
    // exchange returns the old flag, so only one thread logs, even if several get here together.
    if (!warnedWrongThread.exchange(true))
        Debug::LogError("PlayerPrefs: used off the main thread; the call is ignored");
    return false;
}

}  // namespace

// The calling thread becomes the owner even when store is null. Clearing the flags and keys lets
// each problem be reported again for the new store.
void PlayerPrefs::Use(SettingsStore* store) {
    ownerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    currentStore.store(store, std::memory_order_relaxed);
    warnedNoStore.store(false);
    warnedWrongThread.store(false);
    reportedKeys.clear();
}

void PlayerPrefs::ReportBadValue(std::string_view key, const std::string& problem) {
    if (reportedKeys.contains(key)) return;
    reportedKeys.emplace(key);
    Debug::LogError("PlayerPrefs: the saved \"" + std::string(key) + "\" " + problem);
}

SettingsStore* PlayerPrefs::Current() {
    return currentStore.load(std::memory_order_relaxed);
}

void PlayerPrefs::Forget(const SettingsStore* store) {
    SettingsStore* expected = const_cast<SettingsStore*>(store);
    // Clears the pointer only if it still names this store, so forgetting an old store after
    // another was put in use leaves the new one in place.
    currentStore.compare_exchange_strong(expected, nullptr);
}

// Silent without a store, unlike ForWriting: a read still has its default to return, while a
// dropped change deserves a warning.
SettingsStore* PlayerPrefs::ForReading() {
    return OnOwnerThread() ? Current() : nullptr;
}

SettingsStore* PlayerPrefs::ForWriting() {
    if (!OnOwnerThread()) return nullptr;
    SettingsStore* store = Current();
    if (store == nullptr && !warnedNoStore.exchange(true))
        Debug::LogWarning("PlayerPrefs: no settings store in use; changes are dropped");
    return store;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (auto* store = ForWriting()) store->SetInt(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto* store = ForReading();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (auto* store = ForWriting()) store->SetFloat(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* store = ForReading();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (auto* store = ForWriting()) store->SetString(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* store = ForReading();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    auto* store = ForReading();
    return store && store->HasKey(key);
}

// With 0..10 and default 5, a saved 12 logs "= 12, outside 0..10; using 5" and returns 5. The
// saved value is not changed, a missing key is not reported, and the default itself is not checked
// against the range.
int PlayerPrefs::GetIntInRange(std::string_view key, int min, int max, int defaultValue) {
    auto* store = ForReading();
    const PrefValue* value = store ? store->Value(key) : nullptr;
    if (!value) return defaultValue;
    // Matches the stored type exactly: a float is not converted, even if its value is whole.
    const int* i = std::get_if<int>(value);
    if (i && *i >= min && *i <= max) return *i;
    ReportBadValue(key, (i ? "= " + std::to_string(*i) : std::string("is not a whole number")) +
                            ", outside " + std::to_string(min) + ".." + std::to_string(max) +
                            "; using " + std::to_string(defaultValue));
    return defaultValue;
}

float PlayerPrefs::GetFloatInRange(std::string_view key, float min, float max, float defaultValue) {
    auto* store = ForReading();
    const PrefValue* value = store ? store->Value(key) : nullptr;
    if (!value) return defaultValue;
    const float* f = std::get_if<float>(value);
    // NaN fails the comparisons anyway; isfinite also turns away infinity when a limit is itself
    // infinite.
    if (f && std::isfinite(*f) && *f >= min && *f <= max) return *f;
    ReportBadValue(key, (f ? "= " + Describe(*f) : std::string("is not a number")) + ", outside " +
                            Describe(min) + ".." + Describe(max) + "; using " +
                            Describe(defaultValue));
    return defaultValue;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (auto* store = ForWriting()) store->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    if (auto* store = ForWriting()) store->DeleteAll();
}

bool PlayerPrefs::Save() {
    // Counts as a write, so without a store it warns once and returns false.
    auto* store = ForWriting();
    return store && store->Save();
}

}  // namespace engine
