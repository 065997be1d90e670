#pragma once
// The persistent settings: ints, floats and strings by key, kept in the file
// prefs.db of a data folder. Reads come from memory; writes mark the key dirty
// and Save writes every change in one transaction. SaveIfDue (called once a
// frame by SettingsAutoSave) puts a change on disk within a second.
//
// When the file cannot be written (a read-only file or folder, a full disk) the
// values that could be read stay in play, changes are kept in memory, one error
// says so, and every later Save tries again.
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
    // Seconds between two saves of SaveIfDue.
    static constexpr double kSaveInterval = 1.0;

    // Never fails: an unreadable or foreign file is moved aside and an unusable folder
    // leaves the store working in memory (both logged as errors).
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
    // The stored value with its type, or null when the key is missing.
    const PrefValue* Value(std::string_view key) const;
    // Whether the store holds no key at all (a new installation's, or one cleared).
    bool IsEmpty() const { return values_.empty(); }
    // Every key with its value, in no particular order (reports and dumps of the settings).
    void ForEach(const std::function<void(std::string_view key, const PrefValue& value)>& fn) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes since the last Save; false when they could not be written, in
    // which case they stay pending for the next Save (the first failure is logged, and
    // the first success after it).
    bool Save();
    // Saves when something changed and the last SaveIfDue save was kSaveInterval or more
    // before `nowSeconds` (any steady clock). Without changes it costs one test.
    void SaveIfDue(double nowSeconds);

    bool HasUnsavedChanges() const { return clearPending_ || !dirty_.empty(); }
    // False while the file cannot be written and changes are kept in memory only.
    bool IsPersistent() const;
    const std::filesystem::path& File() const { return file_; }

private:
    template <typename T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, PrefValue value);
    void MarkDirty(std::string_view key);
    bool EnsureWritable();
    void ReportNotSaving(const std::string& reason);

    std::filesystem::path file_;
    std::unique_ptr<PrefsDatabase> database_;
    StringKeyMap<PrefValue> values_;
    StringKeySet dirty_;
    bool clearPending_ = false;
    bool notSaving_ = false;  // the last attempt failed and said so
    double lastDueSave_ = -kSaveInterval;
};

}  // namespace engine
