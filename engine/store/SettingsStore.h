#pragma once
// The persistent settings: ints, floats and strings by key, kept in the file
// prefs.db of a data folder. Reads come from memory; writes mark the key dirty
// and Save writes every change in one transaction.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/PrefValue.h"
#include "engine/store/StringKeyMap.h"

namespace engine {

class PrefsDatabase;

class SettingsStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    // Never fails: an unreadable file is moved aside and an unusable folder leaves the
    // store working in memory only (both logged as errors).
    explicit SettingsStore(std::string dataDir);
    // Saves what is still unsaved, as a normal quit does.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing key, or one holding another type, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Every key with its value, in no particular order (reports and dumps of the settings).
    void ForEach(const std::function<void(std::string_view key, const PrefValue& value)>& fn) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes since the last Save; false (logged) when they could not be written,
    // in which case they stay pending for the next Save.
    bool Save();

    bool HasUnsavedChanges() const { return clearPending_ || !dirty_.empty(); }
    // False when the store could not open its file and keeps settings in memory only.
    bool IsPersistent() const;
    const std::filesystem::path& File() const { return file_; }

private:
    template <typename T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, PrefValue value);
    void MarkDirty(std::string_view key);

    std::filesystem::path file_;
    std::unique_ptr<PrefsDatabase> database_;
    StringKeyMap<PrefValue> values_;
    StringKeySet dirty_;
    bool clearPending_ = false;
};

}  // namespace engine
