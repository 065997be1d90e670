/*
 * Routes engine callbacks to the store in use: the frame callback goes through the store's own
 * rate limit, while pause, focus loss, quit and destruction skip it. Neither path does anything
 * without a store or unsaved changes.
 */
#include "engine/store/SettingsAutoSave.h"

#include <chrono>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"

namespace engine {

void SettingsAutoSave::Awake() {
    // A clock set beforehand is kept; LateUpdate calls it without checking that it holds a
    // function.
    if (!clock)
        clock = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
}

void SettingsAutoSave::LateUpdate() {
    SettingsStore* store = PlayerPrefs::Current();
    if (store != nullptr && store->HasUnsavedChanges()) store->SaveIfDue(clock());
}

void SettingsAutoSave::OnApplicationPause(bool paused) {
    if (paused) SaveNow();
}

void SettingsAutoSave::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveNow();
}

void SettingsAutoSave::OnApplicationQuit() {
    SaveNow();
}

void SettingsAutoSave::OnDestroy() {
    SaveNow();
}

void SettingsAutoSave::SaveNow() {
    if (SettingsStore* store = PlayerPrefs::Current(); store && store->HasUnsavedChanges())
        store->Save();
}

}  // namespace engine
