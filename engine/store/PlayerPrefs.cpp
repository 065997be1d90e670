#include "engine/store/PlayerPrefs.h"

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace engine {
namespace {

// Atomics only so that a call from a wrong thread is detected cleanly; the facade
// itself is not meant to be shared between threads.
std::atomic<SettingsStore*> currentStore{nullptr};
std::atomic<std::thread::id> ownerThread{};
std::atomic<bool> warnedNoStore{false};
std::atomic<bool> warnedWrongThread{false};

bool OnOwnerThread() {
    std::thread::id owner = ownerThread.load(std::memory_order_relaxed);
    if (owner == std::thread::id() || owner == std::this_thread::get_id()) return true;
    if (!warnedWrongThread.exchange(true))
        Debug::LogError("PlayerPrefs: used off the main thread; the call is ignored");
    return false;
}

}  // namespace

void PlayerPrefs::Use(SettingsStore* store) {
    ownerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    currentStore.store(store, std::memory_order_relaxed);
    warnedNoStore.store(false);
    warnedWrongThread.store(false);
}

SettingsStore* PlayerPrefs::Current() {
    return currentStore.load(std::memory_order_relaxed);
}

void PlayerPrefs::Forget(const SettingsStore* store) {
    SettingsStore* expected = const_cast<SettingsStore*>(store);
    currentStore.compare_exchange_strong(expected, nullptr);
}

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

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (auto* store = ForWriting()) store->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    if (auto* store = ForWriting()) store->DeleteAll();
}

bool PlayerPrefs::Save() {
    auto* store = ForWriting();
    return store && store->Save();
}

}  // namespace engine
